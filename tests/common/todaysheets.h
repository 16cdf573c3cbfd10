/*-----------------------------------------------------------------
   todaysheets.h -- the five sheets of today and a sheet of a user's
                    own in the catalogue, read from their sheet files
                    as the program reads them at start

   The five are the files of catalogue/sheets (QUENLO_SOURCE_SHEETS,
   given by CMake); the user's is written into the test's working
   folder.
  -----------------------------------------------------------------*/
#pragma once

#include <fstream>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/sheetfile.h"

/* A record given by its lengths, as a test makes one by hand */
inline SHEET SheetByLength(const char* code, const char* name, const char* setList, SHEETPAPER paper,
                           short rows, short columns, short lines, SHEETFORM form)
{
    SHEET s = {};
    s.code = code;
    s.name = name;
    s.also = "";
    s.setList = setList;
    s.paper = paper;
    s.grid.rows = rows;
    s.grid.columns = columns;
    s.lines.count = lines;
    s.byLength = true;
    s.form = form;
    return s;
}

/* The catalogue starts over with the five after the fifteen, in table
   order (records 15 .. 19); answers the first one's number. */
inline short AddTodaysSheets()
{
    if (LoadSheetsFrom(QUENLO_SOURCE_SHEETS, "no user sheets here") != NUMBUILTINSHEETS)
        return -1;
    return NUMLAYOUTS;
}

/* A user's sheet on paper of its own (100 x 150 mm): 2 x 3 labels of
   45 x 45 mm with a fold-over strip of 10 mm at the top that takes
   the first of their six lines, turned; added after the sheets there
   are, with its set list tavr-mine.txt. Answers its number, -1 when
   it did not read. */
inline short AddUsersSheet()
{
    const char* path = "mine.sheet";
    std::ofstream(path) << "[Sheet]\n"
                           "name = My own diskette labels\n"
                           "code = Mine\n"
                           "paper = 100mm x 150mm\n"
                           "columns = 2\n"
                           "rows = 3\n"
                           "label = 45mm x 45mm\n"
                           "first = 4mm, 5mm\n"
                           "pitch = 47mm, 47mm\n"
                           "lines = 6\n"
                           "strip = top 10mm\n"
                           "turned = 1\n";
    OWNEDSHEET read;
    SHEETFAULT fault;
    if (!ReadSheetFile(path, &read, &fault))
        return -1;
    read.setList = "tavr-mine.txt";
    return AddSheet(read.Record());
}
