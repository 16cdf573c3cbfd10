/*-----------------------------------------------------------------
   kernel.h -- KERNEL services: whole-file handles, profile strings,
               drive types, global memory, driver modules

   No Qt type may appear in this header.
  -----------------------------------------------------------------*/
#pragma once

#include "wintypes.h"

/* ---- whole-file handles --------------------------------------- */
typedef int HFILE;
#define HFILE_ERROR ((HFILE)-1)

#define OF_READ       0x0000
#define OF_WRITE      0x0001
#define OF_READWRITE  0x0002

/* _lopen opens an existing file, never a directory (a failed open
   gives HFILE_ERROR); _lcreat creates a file or empties an existing
   one. _lread and _lwrite answer the count done (short only at the
   end of the file or on an error), or (UINT)HFILE_ERROR when nothing
   could be done. _llseek counts from the start (0), the current
   position (1) or the end (2) and answers the new position. */
HFILE _lopen(LPCSTR lpPathName, int iReadWrite);
HFILE _lcreat(LPCSTR lpPathName, int iAttribute);
UINT  _lread(HFILE hFile, LPVOID lpBuffer, UINT uBytes);
UINT  _lwrite(HFILE hFile, const void* lpBuffer, UINT uBytes);
LONG  _llseek(HFILE hFile, LONG lOffset, int iOrigin);
HFILE _lclose(HFILE hFile);

/* Creates a file only when no file of that name exists (never
   empties one); HFILE_ERROR otherwise. */
HFILE _lcreatnew(LPCSTR lpPathName, int iAttribute);
