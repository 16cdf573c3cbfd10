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

BOOL DecodeLabelSet(const BYTE* lpIn, UINT cbIn, BOOL filled[MAXLABELS])
{
    const int n = StorePositions, L = StoreLines;
    static char  text[MAXLABELS][MAXLINES * MAXCHARS];
    static short counts[MAXLABELS][MAXLINES];
    BOOL  isFilled[MAXLABELS] = {};
    UINT  at = 0;

    if (n < 1 || L < 1 || lpIn == NULL || filled == NULL)
        return FALSE;

    memset(text, 0, sizeof text);
    memset(counts, 0, sizeof counts);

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
            counts[p][j] = (short)c;
            if (c == 0)
                zeros++;
        }
        if (zeros != 0 && zeros != L)
            return FALSE;
        isFilled[p] = zeros == 0;

        int inx = 0;
        for (int j = 0; j < L; j++)
        {
            UINT c = (UINT)counts[p][j];
            if (cbIn - at < c)
                return FALSE;
            if (memchr(lpIn + at, 0, c) != NULL)
                return FALSE;
            memcpy(&text[p][inx], lpIn + at, c);
            at  += c;
            inx += (int)c;
        }
    }

    for (int p = 0; p < n; p++)
    {
        memcpy(Labelptrs[p], text[p], (size_t)L * MAXCHARS);
        memcpy(Counts[p], counts[p], (size_t)L * sizeof(short));
    }
    for (int p = 0; p < MAXLABELS; p++)
        filled[p] = isFilled[p];
    return TRUE;
}

BOOL WriteLabelSetFile(LPCSTR lpPath)
{
    static BYTE file[LABELSET_MAXBYTES];

    UINT size = EncodeLabelSet(file, sizeof file);
    if (size == 0)
        return FALSE;

    HFILE hFile = _lcreat(lpPath, 0);
    if (hFile == HFILE_ERROR)
        return FALSE;
    UINT put = _lwrite(hFile, file, size);
    BOOL closed = _lclose(hFile) == 0;
    return put == size && closed;
}

BOOL ReadLabelSetFile(LPCSTR lpPath, BOOL filled[MAXLABELS])
{
    static BYTE file[LABELSET_MAXBYTES];

    if (StorePositions < 1 || StoreLines < 1)
        return FALSE;

    /* Nothing past the largest file of this layout is needed. */
    UINT most = (UINT)StorePositions * StoreLines * (2 + MAXLINELEN);

    HFILE hFile = _lopen(lpPath, OF_READ);
    if (hFile == HFILE_ERROR)
        return FALSE;
    UINT got = _lread(hFile, file, most);
    _lclose(hFile);
    if (got == (UINT)HFILE_ERROR)
        return FALSE;

    return DecodeLabelSet(file, got, filled);
}
