/*-----------------------------------------------------------------
   labelfiles.cpp -- the master file and the set lists: reading and
                     appending their 80-byte records, and creating
                     them at the first start in a working directory
  -----------------------------------------------------------------*/
#include "labels/labelfiles.h"

#include "catalogue/catalogue.h"

#include <cstring>

/* Reads the 80 bytes at i × 80 of lpFile into rec, cut at byte 79
   (a record without a zero byte would otherwise run on into whatever
   follows it). FALSE unless the whole record was there. */
static BOOL ReadRecord(LPCSTR lpFile, int i, char rec[RECORDSIZE])
{
    if (lpFile == NULL || i < 0 || i > INT32_MAX / RECORDSIZE)
        return FALSE;

    HFILE hFile = _lopen(lpFile, OF_READ);
    if (hFile == HFILE_ERROR)
        return FALSE;
    BOOL whole = _llseek(hFile, (LONG)i * RECORDSIZE, 0) == (LONG)i * RECORDSIZE
              && _lread(hFile, rec, RECORDSIZE) == RECORDSIZE;
    _lclose(hFile);

    rec[RECORDSIZE - 1] = '\0';
    return whole;
}

BOOL ReadMasterRecord(int k, LPSTR lpName)
{
    char rec[RECORDSIZE];

    if (lpName == NULL)
        return FALSE;
    if (k < 0 || k >= NUMLAYOUTS || !ReadRecord(MASTERFILE, k, rec))
    {
        memset(lpName, 0, RECORDSIZE);
        return FALSE;
    }
    memcpy(lpName, rec, RECORDSIZE);
    return TRUE;
}

BOOL ReadSetListRecord(LPCSTR lpListName, int i, LPSTR lpRecord)
{
    char rec[RECORDSIZE];

    if (lpRecord == NULL || !ReadRecord(lpListName, i, rec))
        return FALSE;
    memcpy(lpRecord, rec, RECORDSIZE);
    return TRUE;
}

BOOL AppendSetListRecord(LPCSTR lpListName, const char* lpRecord)
{
    if (lpListName == NULL || lpRecord == NULL)
        return FALSE;

    HFILE hFile = _lopen(lpListName, OF_READWRITE);
    if (hFile == HFILE_ERROR)
        return FALSE;

    /* Readers stop at a partial record, so one at the end would hide
       every record written after it: the new record takes its place. */
    BOOL put = FALSE;
    LONG size = _llseek(hFile, 0, 2);
    if (size != HFILE_ERROR)
    {
        LONG end = size - size % RECORDSIZE;
        put = _llseek(hFile, end, 0) == end
           && _lwrite(hFile, lpRecord, RECORDSIZE) == RECORDSIZE;
    }
    BOOL closed = _lclose(hFile) == 0;
    return put && closed;
}

/* The master file is created exclusively and kept open while the set
   lists are made, so that a file of that name, whatever its state,
   is never emptied or rewritten: when it cannot be opened for reading
   and writing, the records of every saved set stay as they were. The
   set lists are created only where none exists, for the same reason. */
BOOL LabelFilesBootstrap(void)
{
    HFILE hMaster = _lcreatnew(MASTERFILE, 0);
    if (hMaster == HFILE_ERROR)
        return FALSE;

    for (int k = 0; k < NUMLAYOUTS; k++)
    {
        HFILE hList = _lcreatnew(SetListName[k], 0);
        if (hList != HFILE_ERROR)
            _lclose(hList);
    }

    BOOL whole = TRUE;
    for (int k = 0; k < NUMLAYOUTS && whole; k++)
    {
        char rec[RECORDSIZE] = {};
        strncpy(rec, SetListName[k], RECORDSIZE - 1);
        whole = _lwrite(hMaster, rec, RECORDSIZE) == RECORDSIZE;
    }
    return _lclose(hMaster) == 0 && whole;
}
