/*-----------------------------------------------------------------
   labelstore.cpp -- the label store: allocating, writing, reading,
                     clearing, copying and releasing label positions
  -----------------------------------------------------------------*/
#include "labels/labelstore.h"

#include <cstring>
#include <new>

// Both tables share the index p, and an entry is NULL while no store is allocated.
char*  Labelptrs[MAXLABELS] = {};
short* Counts[MAXLABELS]    = {};
short  StorePositions       = 0;
short  StoreLines           = 0;

char  bfr[50]          = {};
short POSindex         = 0;
char  szListName[80]   = {};
char  szFileName[256]  = {};
char  tmpFileName[80]  = {};
char  szTitleName[14]  = {};

static BOOL InStore(int p)
{
    return p >= 0 && p < StorePositions && Labelptrs[p] != NULL && Counts[p] != NULL;
}

BOOL AllocLabelStore(int n, int L)
{
    // Releasing comes before the size check, so a refused size also discards the old store and its
    // labels.
    ReleaseLabelStore();
    if (n < 1 || n > MAXLABELS || L < 1 || L > MAXLINES)
        return FALSE;

    for (int p = 0; p < n; p++)
    {
        // The trailing () zeroes the array, which makes the new position empty; nothrow yields
        // NULL on short memory, which the test below relies on.
        Labelptrs[p] = new (std::nothrow) char[(size_t)L * MAXCHARS]();
        Counts[p]    = new (std::nothrow) short[(size_t)L]();
        if (Labelptrs[p] == NULL || Counts[p] == NULL)
        {
            /* No half store: the editor either has every position
               or none. */
            ReleaseLabelStore();
            return FALSE;
        }
    }
    // The sizes are set only once every position exists; until then InStore refuses every p.
    StorePositions = (short)n;
    StoreLines     = (short)L;
    return TRUE;
}

void ReleaseLabelStore(void)
{
    // Runs over all slots, not StorePositions, which is still 0 when an allocation fails halfway;
    // delete[] on a NULL slot does nothing.
    for (int p = 0; p < MAXLABELS; p++)
    {
        delete[] Labelptrs[p];
        delete[] Counts[p];
        Labelptrs[p] = NULL;
        Counts[p]    = NULL;
    }
    StorePositions = 0;
    StoreLines     = 0;
}

BOOL IsFilledLabel(int p)
{
    // The first count is enough, since a position's counts are either all 0 or all at least 1.
    return InStore(p) && Counts[p][0] > 0;
}

BOOL StoreLabelLines(int p, const char* const lpLines[])
{
    if (!InStore(p) || lpLines == NULL)
        return TRUE;

    // Must be read before the loop below overwrites the counts.
    BOOL   exists = Counts[p][0] > 0;
    char*  text   = Labelptrs[p];
    size_t inx    = 0;

    memset(text, 0, (size_t)StoreLines * MAXCHARS);
    for (int j = 0; j < StoreLines; j++)
    {
        const char* line = lpLines[j] ? lpLines[j] : "";
        // Stopping at 42 keeps L lines within the L × 43 bytes of the buffer.
        size_t k = strnlen(line, MAXLINELEN);

        if (k == 0)
        {
            text[inx++] = blank;
            Counts[p][j] = 1;
        }
        else
        {
            memcpy(text + inx, line, k);
            inx += k;
            Counts[p][j] = (short)k;
        }
    }
    return exists;
}

int ReadLabelLine(int p, int j, LPSTR lpBuffer, int cbBuffer)
{
    if (lpBuffer == NULL || cbBuffer < 1)
        return 0;
    lpBuffer[0] = '\0';
    if (!InStore(p) || j < 0 || j >= StoreLines || Counts[p][0] <= 0)
        return 0;

    int inx = 0;
    for (int i = 0; i < j; i++)
        inx += Counts[p][i];

    /* The counts are the store's own, but Counts is a program-wide
       table: never read past the end of the buffer. */
    int room = StoreLines * MAXCHARS;
    int k    = Counts[p][j];
    if (inx < 0 || inx > room || k < 0)
        return 0;
    if (k > room - inx)
        k = room - inx;
    // One byte is kept for the terminating zero, so a cbBuffer of 10 takes at most 9 characters.
    if (k > cbBuffer - 1)
        k = cbBuffer - 1;
    memcpy(lpBuffer, Labelptrs[p] + inx, (size_t)k);
    lpBuffer[k] = '\0';
    return k;
}

void ClearLabel(int p)
{
    if (!InStore(p))
        return;
    memset(Labelptrs[p], 0, (size_t)StoreLines * MAXCHARS);
    memset(Counts[p], 0, (size_t)StoreLines * sizeof(short));
}

void CopyLabel(int source, int target)
{
    // Equal positions are refused because memcpy must not be given overlapping memory.
    if (!InStore(source) || !InStore(target) || source == target)
        return;
    memcpy(Labelptrs[target], Labelptrs[source], (size_t)StoreLines * MAXCHARS);
    memcpy(Counts[target], Counts[source], (size_t)StoreLines * sizeof(short));
}
