/*-----------------------------------------------------------------
   diskwriters.h -- small diskette images of other machines, written
                    byte by byte from the formats' public descriptions
                    for the tests of their readers: an Apple II
                    ProDOS volume (in ProDOS or DOS order), a DOS 3.3
                    diskette, an Amiga DD or HD diskette, a Commodore 64
                    diskette and an 800 KB Macintosh HFS diskette, each with a named volume, a few entries
                    (a folder where the format has them), known dates
                    and a known free space
  -----------------------------------------------------------------*/
#pragma once

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

namespace writers
{
    inline void Put16Le(std::string* b, size_t at, unsigned v) { (*b)[at] = (char)(v & 0xFF); (*b)[at + 1] = (char)(v >> 8 & 0xFF); }
    inline void Put16Be(std::string* b, size_t at, unsigned v) { (*b)[at] = (char)(v >> 8 & 0xFF); (*b)[at + 1] = (char)(v & 0xFF); }
    inline void Put32Be(std::string* b, size_t at, uint32_t v) { Put16Be(b, at, v >> 16); Put16Be(b, at + 2, v & 0xFFFF); }
    inline void PutText(std::string* b, size_t at, const char* s) { memcpy(&(*b)[at], s, strlen(s)); }

    /* Days from 1 January 1970 to a date */
    inline long long DaysOf(int y, int m, int d)
    {
        struct tm t = {};
        t.tm_year = y - 1900;
        t.tm_mon = m - 1;
        t.tm_mday = d;
        return (long long)timegm(&t) / 86400;
    }

    /* ---- ProDOS: 280 blocks, the volume directory in blocks 2 to 5,
       its bitmap in block 6, blocks 0 to 8 in use (271 free) -------- */

    struct ProDosEntry { unsigned type; const char* name; unsigned caseBits; int y, mo, d, h, mi; unsigned eof; };

    /* ProDOS's stamp: the date word, the minute, the hour; years 0 to
       39 stand for 20xx */
    inline void ProDosStamp(std::string* b, size_t at, int y, int mo, int d, int h, int mi)
    {
        if (y == 0)
            return;
        Put16Le(b, at, (unsigned)((y % 100) << 9 | mo << 5 | d));
        (*b)[at + 2] = (char)mi;
        (*b)[at + 3] = (char)h;
    }

    inline void ProDosPut(std::string* img, unsigned block, int slot, const ProDosEntry& e)
    {
        size_t at = block * 512 + 4 + 39 * slot;
        (*img)[at] = (char)(e.type << 4 | strlen(e.name));
        PutText(img, at + 1, e.name);
        (*img)[at + 0x10] = 0x04;                   /* a text file */
        Put16Le(img, at + 0x11, 7);
        Put16Le(img, at + 0x13, 1);
        Put16Le(img, at + 0x15, e.eof & 0xFFFF);
        (*img)[at + 0x17] = (char)(e.eof >> 16);
        Put16Le(img, at + 0x1C, e.caseBits);
        ProDosStamp(img, at + 0x21, e.y, e.mo, e.d, e.h, e.mi);
    }

    /* The volume "Work.Disk" in ProDOS order */
    inline std::string ProDosImage()
    {
        std::string img(280 * 512, '\0');
        for (unsigned b = 2; b <= 5; b++)
        {
            Put16Le(&img, b * 512, b == 2 ? 0 : b - 1);
            Put16Le(&img, b * 512 + 2, b == 5 ? 0 : b + 1);
        }
        size_t h = 2 * 512 + 4;
        img[h] = (char)(0xF0 | 9);
        PutText(&img, h + 1, "WORK.DISK");
        Put16Le(&img, h + 0x16, 0xB9C0);            /* Work.Disk, as GS/OS keeps its small letters */
        img[h + 0x1F] = 0x27;
        img[h + 0x20] = 0x0D;
        Put16Le(&img, h + 0x21, 5);
        Put16Le(&img, h + 0x23, 6);
        Put16Le(&img, h + 0x25, 280);
        ProDosPut(&img, 2, 1, { 1, "README", 0, 3, 3, 30, 2, 30, 100 });
        ProDosPut(&img, 2, 2, { 0xD, "GAMES", 0x8000 | 0x2000 | 0x1000 | 0x0800 | 0x0400, 95, 3, 7, 14, 5, 512 });
        img[2 * 512 + 4 + 39 * 3] = 0;              /* a deleted entry between */
        ProDosPut(&img, 2, 4, { 2, "LETTER.TXT", 0, 99, 12, 31, 23, 59, 70000 });
        ProDosPut(&img, 3, 0, { 1, "NODATE", 0, 0, 0, 0, 0, 0, 5 });
        ProDosPut(&img, 5, 12, { 1, "OLD", 0, 79, 6, 1, 12, 0, 5 });   /* 1979: before DOS's dates */
        /* the bitmap: a set bit is a free block, block 0 the highest bit */
        for (unsigned b = 9; b < 280; b++)
            img[6 * 512 + b / 8] = (char)(img[6 * 512 + b / 8] | (0x80 >> (b % 8)));
        return img;
    }

    /* The same volume in DOS order: each block's two halves on the DOS
       sectors of its track */
    inline std::string DosOrder(const std::string& prodos)
    {
        static const int half[8][2] = { { 0, 14 }, { 13, 12 }, { 11, 10 }, { 9, 8 }, { 7, 6 }, { 5, 4 }, { 3, 2 }, { 1, 15 } };
        std::string img(prodos.size(), '\0');
        for (size_t b = 0; b < prodos.size() / 512; b++)
            for (int k = 0; k < 2; k++)
                memcpy(&img[((b / 8) * 16 + half[b % 8][k]) * 256], &prodos[b * 512 + 256 * k], 256);
        return img;
    }

    /* ---- DOS 3.3: volume 254, the catalog in sectors 15 and 14 of
       track 17; tracks 3 to 16 and 18 to 34 free (496 sectors) ------ */

    inline size_t Dos33At(unsigned track, unsigned sector) { return (track * 16 + sector) * 256; }

    inline void Dos33Put(std::string* img, unsigned sector, int slot, unsigned first, unsigned type, const char* name)
    {
        size_t at = Dos33At(17, sector) + 0x0B + 35 * slot;
        (*img)[at] = (char)first;
        (*img)[at + 1] = 0x0F;
        (*img)[at + 2] = (char)type;
        for (int i = 0; i < 30; i++)
            (*img)[at + 3 + i] = (char)(0x80 | (i < (int)strlen(name) ? name[i] : ' '));
        Put16Le(img, at + 33, 3);
    }

    inline std::string Dos33Image()
    {
        std::string img(143360, '\0');
        size_t v = Dos33At(17, 0);
        img[v + 1] = 17;
        img[v + 2] = 15;
        img[v + 3] = 3;
        img[v + 6] = (char)254;
        img[v + 0x27] = 122;
        img[v + 0x34] = 35;
        img[v + 0x35] = 16;
        Put16Le(&img, v + 0x36, 256);
        for (int t = 3; t < 35; t++)
            if (t != 17)
                img[v + 0x38 + 4 * t] = img[v + 0x39 + 4 * t] = (char)0xFF;
        img[Dos33At(17, 15) + 1] = 17;
        img[Dos33At(17, 15) + 2] = 14;
        Dos33Put(&img, 15, 0, 18, 0x82, "HELLO");          /* Applesoft, locked */
        Dos33Put(&img, 15, 1, 0xFF, 0x00, "GONE");         /* deleted */
        Dos33Put(&img, 15, 2, 19, 0x00, "DATA FILE");
        Dos33Put(&img, 14, 0, 20, 0x04, "STARTUP");
        return img;
    }

    /* ---- Amiga: a diskette "Workbench", DD (1760 blocks) or HD
       (3520), its root at the middle block R, the bitmap at R + 1,
       headers at R + 2 to R + 5 (1752 or 3512 blocks free) --------- */

    inline void AmigaSum(std::string* img, unsigned block, size_t field)
    {
        size_t at = block * 512;
        Put32Be(img, at + field, 0);
        uint32_t sum = 0;
        for (size_t i = 0; i < 512; i += 4)
            sum += (uint32_t)((unsigned char)(*img)[at + i] << 24 | (unsigned char)(*img)[at + i + 1] << 16
                              | (unsigned char)(*img)[at + i + 2] << 8 | (unsigned char)(*img)[at + i + 3]);
        Put32Be(img, at + field, (uint32_t)(0u - sum));
    }

    inline void AmigaStamp(std::string* img, size_t at, int y, int mo, int d, int h, int mi, int s)
    {
        Put32Be(img, at, (uint32_t)(DaysOf(y, mo, d) - DaysOf(1978, 1, 1)));
        Put32Be(img, at + 4, (uint32_t)(h * 60 + mi));
        Put32Be(img, at + 8, (uint32_t)(s * 50));
    }

    inline void AmigaHeader(std::string* img, unsigned root, unsigned block, int32_t secType, const char* name, uint32_t size,
                            uint32_t next, int y, int mo, int d, int h, int mi, int s)
    {
        size_t at = block * 512;
        Put32Be(img, at, 2);
        Put32Be(img, at + 4, block);
        Put32Be(img, at + 324, size);
        AmigaStamp(img, at + 420, y, mo, d, h, mi, s);
        (*img)[at + 432] = (char)strlen(name);
        PutText(img, at + 433, name);
        Put32Be(img, at + 496, next);
        Put32Be(img, at + 500, root);
        Put32Be(img, at + 508, (uint32_t)secType);
        AmigaSum(img, block, 20);
    }

    inline std::string AmigaImage(bool hd = false)
    {
        const unsigned blocks = hd ? 3520 : 1760, R = blocks / 2;
        std::string img((size_t)blocks * 512, '\0');
        PutText(&img, 0, "DOS");
        img[3] = 1;                                 /* FFS */
        size_t r = (size_t)R * 512;
        Put32Be(&img, r, 2);
        Put32Be(&img, r + 12, 72);
        Put32Be(&img, r + 24 + 4 * 5, R + 2);
        Put32Be(&img, r + 24 + 4 * 40, R + 4);
        Put32Be(&img, r + 24 + 4 * 71, R + 5);
        Put32Be(&img, r + 312, 0xFFFFFFFF);
        Put32Be(&img, r + 316, R + 1);
        AmigaStamp(&img, r + 420, 2001, 1, 1, 0, 15, 0);
        img[r + 432] = 9;
        PutText(&img, r + 433, "Workbench");
        Put32Be(&img, r + 508, 1);
        AmigaSum(&img, R, 20);

        AmigaHeader(&img, R, R + 2, 2, "Devs", 0, R + 3, 1995, 3, 7, 14, 5, 8);           /* a folder, its chain going on */
        AmigaHeader(&img, R, R + 3, -3, "Read Me", 1234, 0, 2003, 3, 30, 2, 30, 0);
        AmigaHeader(&img, R, R + 4, -3, "Caf\xE9", 10, 0, 1999, 12, 31, 23, 59, 58);   /* Latin-1 */
        AmigaHeader(&img, R, R + 5, -3, "Old", 10, 0, 1978, 1, 1, 0, 0, 0);            /* before DOS's dates */

        /* the bitmap from block 2: a set bit is a free block */
        for (unsigned b = 2; b < blocks; b++)
            if (b < R || b > R + 5)
            {
                size_t bit = b - 2, at = (size_t)(R + 1) * 512 + 4 + 4 * (bit / 32);
                uint32_t word = (uint32_t)((unsigned char)img[at] << 24 | (unsigned char)img[at + 1] << 16
                                           | (unsigned char)img[at + 2] << 8 | (unsigned char)img[at + 3]);
                Put32Be(&img, at, word | 1u << (bit % 32));
            }
        AmigaSum(&img, R + 1, 0);
        return img;
    }

    /* ---- Commodore 64: "GAMES DISK" (id "AB"), two files, 600
       blocks free -------------------------------------------------- */

    inline std::string C64Image()
    {
        std::string img(174848, '\0');
        const size_t bam = 357 * 256;
        img[bam] = 18;
        img[bam + 1] = 1;
        img[bam + 2] = 0x41;
        static const int sectors[36] = { 0, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21,
                                         19, 19, 19, 19, 19, 19, 19, 18, 18, 18, 18, 18, 18, 17, 17, 17, 17, 17 };
        int left = 600;
        for (int t = 1; t <= 35; t++)
        {
            int n = t == 18 ? 17 : left < sectors[t] ? left : sectors[t];
            if (t != 18)
                left -= n;
            img[bam + 4 * t] = (char)n;
        }
        memset(&img[bam + 0x90], 0xA0, 27);
        memcpy(&img[bam + 0x90], "\xC7\xC1\xCD\xC5\xD3 \xC4\xC9\xD3\xCB", 10);
        memcpy(&img[bam + 0xA2], "AB", 2);
        memcpy(&img[bam + 0xA5], "2A", 2);
        size_t dir = 358 * 256;
        img[dir] = 0;
        img[dir + 1] = (char)0xFF;
        auto Put = [&](int slot, unsigned type, const char* name, unsigned blocks) {
            size_t e = dir + 32 * slot;
            img[e + 2] = (char)type;
            memset(&img[e + 5], 0xA0, 16);
            memcpy(&img[e + 5], name, strlen(name));
            Put16Le(&img, e + 30, blocks);
        };
        Put(0, 0x82, "\xD3\xD4\xC1\xD2\xD4", 10);  /* START, PRG */
        Put(1, 0x81, "NOTES", 2);                   /* SEQ: PETSCII 0x41 to 0x5A, small letters */
        Put(2, 0x02, "\xCF\xD0\xC5\xCE", 1);       /* OPEN, never closed */
        return img;
    }

    /* ---- Macintosh HFS: 800 KB, "Mac Disk", allocation blocks of 512
       bytes from sector 4, the catalog in blocks 12 to 23 (a header
       node and one leaf), 1500 blocks free ---------------------------- */

    /* seconds since 1 January 1904 */
    inline uint32_t MacSeconds(int y, int mo, int d, int h, int mi, int s)
    {
        return (uint32_t)((DaysOf(y, mo, d) - DaysOf(1904, 1, 1)) * 86400 + h * 3600 + mi * 60 + s);
    }

    inline std::string HfsImage()
    {
        std::string img(819200, '\0');
        size_t m = 1024;
        Put16Be(&img, m, 0x4244);
        Put16Be(&img, m + 18, 1594);
        Put32Be(&img, m + 20, 512);
        Put16Be(&img, m + 28, 4);
        Put16Be(&img, m + 34, 1500);
        img[m + 36] = 8;
        PutText(&img, m + 37, "Mac Disk");
        Put32Be(&img, m + 146, 12 * 512);
        Put16Be(&img, m + 150, 12);
        Put16Be(&img, m + 152, 12);

        size_t header = 4 * 512 + 12 * 512, leaf = header + 512;
        img[header + 8] = 1;
        Put16Be(&img, header + 10, 3);
        Put16Be(&img, header + 14, 1);          /* depth */
        Put32Be(&img, header + 16, 1);          /* the root node */
        Put32Be(&img, header + 20, 4);          /* records */
        Put32Be(&img, header + 24, 1);          /* the first leaf */
        Put32Be(&img, header + 28, 1);
        Put16Be(&img, header + 32, 512);
        Put16Be(&img, header + 34, 37);
        Put32Be(&img, header + 36, 12);

        img[leaf + 8] = (char)0xFF;
        img[leaf + 9] = 1;
        Put16Be(&img, leaf + 10, 4);
        size_t at = 14;
        int r = 0;
        /* a record: its key (length, parent, name), then its data from an even byte */
        auto Record = [&](uint32_t parent, const char* name, int type, size_t dataSize, uint32_t date, uint32_t size) {
            Put16Be(&img, leaf + 510 - 2 * r, (unsigned)at);
            size_t k = leaf + at, len = strlen(name);
            img[k] = (char)(6 + len);
            Put32Be(&img, k + 2, parent);
            img[k + 6] = (char)len;
            PutText(&img, k + 7, name);
            size_t d = k + ((7 + len + 1) & ~(size_t)1);
            img[d] = (char)type;
            if (type == 1)
                Put32Be(&img, d + 14, date);
            if (type == 2)
            {
                Put32Be(&img, d + 26, size);
                Put32Be(&img, d + 48, date);
            }
            at = d + dataSize - leaf;
            r++;
            Put16Be(&img, leaf + 510 - 2 * r, (unsigned)at);
        };
        Record(1, "Mac Disk", 1, 70, MacSeconds(2001, 1, 1, 0, 15, 0), 0);
        Record(2, "", 3, 46, 0, 0);                                     /* the root's thread */
        Record(2, "Caf\x8E", 2, 102, MacSeconds(1999, 12, 31, 23, 59, 58), 9);   /* Mac Roman e acute */
        Record(2, "Folder", 1, 70, MacSeconds(1995, 3, 7, 14, 5, 8), 0);
        return img;
    }
}
