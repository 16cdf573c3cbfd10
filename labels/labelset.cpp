/*-----------------------------------------------------------------
   labelset.cpp -- label-set files: the store written out as count
                   fields and line texts, and read back

   A file names no layout and has no terminator, so it is read as
   the layout of the set list that named it. It is decoded into a
   scratch store first and copied over the real one only when every
   block was sound: a damaged file changes nothing.
  -----------------------------------------------------------------*/
#include "labels/labelfiles.h"

#include <cstring>

static BOOL IsDigit(BYTE c)
{
    return c >= '0' && c <= '9';
}

UINT EncodeLabelSet(BYTE* lpOut, UINT cbOut)
{
    const int n = StorePositions, L = StoreLines;
    UINT need = 0;

    if (n < 1 || L < 1 || lpOut == NULL)
        return 0;

    /* The size first, which also checks every count: a count outside
       0..42 would not fit its field or would run past the buffer. */
    for (int p = 0; p < n; p++)
        for (int j = 0; j < L; j++)
        {
            int c = Counts[p][j];
            if (c < 0 || c > MAXLINELEN)
                return 0;
            need += 2 + (UINT)c;
        }
    if (need > cbOut)
        return 0;

    BYTE* out = lpOut;
    for (int p = 0; p < n; p++)
    {
        for (int j = 0; j < L; j++)
        {
            int c = Counts[p][j];
            if (c < 10)
            {
                *out++ = (BYTE)('0' + c);
                *out++ = 0;
            }
            else
            {
                *out++ = (BYTE)('0' + c / 10);
                *out++ = (BYTE)('0' + c % 10);
            }
        }
        int inx = 0;
        for (int j = 0; j < L; j++)
        {
            memcpy(out, Labelptrs[p] + inx, (size_t)Counts[p][j]);
            out += Counts[p][j];
            inx += Counts[p][j];
        }
    }
    return need;
}

/* A stored line holds no control character: typing refuses them, and
   a line feed or tab in a file would print and show as something the
   user never typed. */
static BOOL IsControl(BYTE c)
{
    return c < 0x20 || c == 0x7F;
}

/* Parses a whole file of the store's layout into the scratch store;
   FALSE when it is damaged. Nothing of the real store is touched. */
static char  ScratchText[MAXLABELS][MAXLINES * MAXCHARS];
static short ScratchCounts[MAXLABELS][MAXLINES];

static BOOL ParseLabelSet(const BYTE* lpIn, UINT cbIn, BOOL isFilled[MAXLABELS])
{
    const int n = StorePositions, L = StoreLines;
    UINT at = 0;

    if (n < 1 || L < 1 || lpIn == NULL)
        return FALSE;

    memset(ScratchText, 0, sizeof ScratchText);
    memset(ScratchCounts, 0, sizeof ScratchCounts);
    for (int p = 0; p < MAXLABELS; p++)
        isFilled[p] = FALSE;

    for (int p = 0; p < n; p++)
    {
        int zeros = 0;

        /* The number is formed by the digits at the start of the
           field: a digit and a zero byte, or two digits. */
        for (int j = 0; j < L; j++)
        {
            if (cbIn - at < 2)
                return FALSE;
            const BYTE* f = lpIn + at;
            at += 2;
            if (!IsDigit(f[0]))
                return FALSE;
            int c = f[0] - '0';
            if (IsDigit(f[1]))
                c = c * 10 + (f[1] - '0');
            if (c > MAXLINELEN)
                return FALSE;
            ScratchCounts[p][j] = (short)c;
            if (c == 0)
                zeros++;
        }
        if (zeros != 0 && zeros != L)
            return FALSE;
        isFilled[p] = zeros == 0;

        int inx = 0;
        for (int j = 0; j < L; j++)
        {
            UINT c = (UINT)ScratchCounts[p][j];
            if (cbIn - at < c)
                return FALSE;
            for (UINT k = 0; k < c; k++)
                if (IsControl(lpIn[at + k]))
                    return FALSE;
            memcpy(&ScratchText[p][inx], lpIn + at, c);
            at  += c;
            inx += (int)c;
        }
    }

    /* a file of this layout ends with its last block: more bytes mean
       another layout or a damaged file */
    return at == cbIn;
}

BOOL IsLabelSet(const BYTE* lpIn, UINT cbIn)
{
    BOOL filled[MAXLABELS];
    return ParseLabelSet(lpIn, cbIn, filled);
}

BOOL DecodeLabelSet(const BYTE* lpIn, UINT cbIn, BOOL filled[MAXLABELS])
{
    const int n = StorePositions, L = StoreLines;
    BOOL isFilled[MAXLABELS];

    if (filled == NULL || !ParseLabelSet(lpIn, cbIn, isFilled))
        return FALSE;

    for (int p = 0; p < n; p++)
    {
        memcpy(Labelptrs[p], ScratchText[p], (size_t)L * MAXCHARS);
        memcpy(Counts[p], ScratchCounts[p], (size_t)L * sizeof(short));
    }
    for (int p = 0; p < MAXLABELS; p++)
        filled[p] = isFilled[p];
    return TRUE;
}

/* The whole file into file[]: its size, or -1 when it cannot be
   opened or read. One byte more than the largest file of the layout
   is read, so that a longer file is seen to be longer. */
static BYTE FileBytes[LABELSET_MAXBYTES + 1];

static long ReadSetBytes(LPCSTR lpPath)
{
    if (StorePositions < 1 || StoreLines < 1 || lpPath == NULL)
        return -1;
    UINT most = (UINT)StorePositions * StoreLines * (2 + MAXLINELEN) + 1;

    HFILE hFile = _lopen(lpPath, OF_READ);
    if (hFile == HFILE_ERROR)
        return -1;
    UINT got = _lread(hFile, FileBytes, most);
    _lclose(hFile);
    if (got == (UINT)HFILE_ERROR)
        return -1;
    return (long)got;
}

int CheckLabelSetFile(LPCSTR lpPath)
{
    long got = ReadSetBytes(lpPath);
    if (got < 0)
        return SETFILE_UNREADABLE;
    return IsLabelSet(FileBytes, (UINT)got) ? SETFILE_SOUND : SETFILE_DAMAGED;
}

BOOL ReadLabelSetFile(LPCSTR lpPath, BOOL filled[MAXLABELS])
{
    long got = ReadSetBytes(lpPath);
    if (got < 0)
        return FALSE;
    return DecodeLabelSet(FileBytes, (UINT)got, filled);
}
