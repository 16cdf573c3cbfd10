/*-----------------------------------------------------------------
   ansi.h -- the program's windows-1252 text and the system's UTF-8
             names, without Qt
  -----------------------------------------------------------------*/
#pragma once

#include <cstring>
#include <string>

/* The program's text is windows-1252: Latin-1 except 0x80..0x9F. */
namespace cp1252
{
    /* 0 where the code page leaves a byte undefined; those bytes
       travel as the C1 characters of the same number, so that any
       stored byte comes back unchanged */
    inline const char16_t High[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };

    inline char16_t CodeOf(unsigned char b)
    {
        if (b >= 0x80 && b < 0xA0)
            return High[b - 0x80] ? High[b - 0x80] : static_cast<char16_t>(b);
        return b;
    }

    /* -1 when the character has no byte in the code page */
    inline int ByteOf(char32_t u)
    {
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            return static_cast<int>(u);
        for (int i = 0; i < 32; ++i)
            if (High[i] ? High[i] == u : u == 0x80u + static_cast<unsigned>(i))
                return 0x80 + i;
        return -1;
    }

    /* The text as UTF-8, each byte one character. */
    inline std::string ToUtf8(const char* s)
    {
        std::string out;
        for (; s && *s; ++s)
        {
            char16_t c = CodeOf(static_cast<unsigned char>(*s));
            if (c < 0x80)
                out += static_cast<char>(c);
            else if (c < 0x800)
            {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
            else
            {
                out += static_cast<char>(0xE0 | (c >> 12));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return out;
    }

    /* UTF-8 as characters; each byte that does not begin a whole,
       shortest, valid sequence stands for itself as U+FFFD. A byte
       order mark at the start is no character. */
    inline std::u32string FromUtf8(const char* s)
    {
        std::u32string out;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(s ? s : "");
        if (p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
            p += 3;
        while (*p)
        {
            unsigned char b = *p;
            int more = b < 0x80 ? 0 : b >= 0xC2 && b < 0xE0 ? 1 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xF0 && b < 0xF5 ? 3 : -1;
            char32_t c = more == 0 ? b : more == 1 ? b & 0x1F : more == 2 ? b & 0x0F : b & 0x07;
            bool whole = more >= 0;
            for (int i = 1; whole && i <= more; ++i)
            {
                whole = (p[i] & 0xC0) == 0x80;
                c = (c << 6) | (p[i] & 0x3F);
            }
            static const char32_t least[4] = { 0, 0x80, 0x800, 0x10000 };
            if (whole && (c < least[more] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)))
                whole = false;
            if (!whole)
            {
                out += U'\xFFFD';
                ++p;
                continue;
            }
            out += c;
            p += more + 1;
        }
        return out;
    }
}
