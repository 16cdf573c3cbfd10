/*-----------------------------------------------------------------
   todaysheets.h -- the five sheets of today and a sheet of a user's
                    own, as records given by their lengths, for tests
                    that need them in the catalogue

   The lengths are the published templates' (the sheet files of
   catalogue/sheets say the same), worked into 1/1000 mm by hand:
   25,400 to the inch.
  -----------------------------------------------------------------*/
#pragma once

#include "catalogue/catalogue.h"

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

/* Adds the five after the fifteen, in table order (records 15 .. 19);
   answers the first one's number. */
inline short AddTodaysSheets()
{
    const SHEETPAPER letter = { PAPER_LETTER, 215900, 279400, ORIENT_PORTRAIT };
    const SHEETPAPER a4 = { PAPER_A4, 210000, 297000, ORIENT_PORTRAIT };
    /*                        width     height    corner  margin  left    top     across    down    strip         depth  turned */
    const SHEETFORM f5196  = { 69850.0,  69850.0,  1587.5, 2540.0, 3175.0, 12700.0, 69850.0, 76200.0, STRIP_BOTTOM, 12700.0, 1u << 10 };
    const SHEETFORM f6490  = { 68262.5,  50800.0,  1587.5, 2540.0, 3175.0, 12700.0, 70643.75, 50800.0, STRIP_NONE, 0.0, 0 };
    const SHEETFORM fL7666 = { 70000.0,  52000.0,  0.0,    2540.0, 23350.0, 18500.0, 93300.0, 52000.0, STRIP_NONE, 0.0, 0 };
    const SHEETFORM f8803  = { 70000.0,  50800.0,  0.0,    2540.0, 25000.0, 21500.0, 90000.0, 50800.0, STRIP_NONE, 0.0, 0 };
    const SHEETFORM f5197  = { 101600.0, 38100.0,  0.0,    2540.0, 3960.0,  25400.0, 106360.0, 38100.0, STRIP_NONE, 0.0, 0 };
    short first = AddSheet(SheetByLength("5196", "Avery 5196 diskette labels", "tavr5196.txt", letter, 3, 3, 11, f5196));
    AddSheet(SheetByLength("6490", "Avery 6490 diskette labels", "tavr6490.txt", letter, 5, 3, 8, f6490));
    AddSheet(SheetByLength("L7666", "Avery L7666 diskette labels (A4)", "tavr7666.txt", a4, 5, 2, 8, fL7666));
    AddSheet(SheetByLength("8803", "Herma 8803 diskette labels (A4)", "tavr8803.txt", a4, 5, 2, 8, f8803));
    AddSheet(SheetByLength("5197", "Avery 5197 5.25-inch diskette labels", "tavr5197.txt", letter, 6, 2, 5, f5197));
    return first;
}

/* A user's sheet on paper of its own (100 x 150 mm): 2 x 3 labels of
   45 x 45 mm with a fold-over strip of 10 mm at the top that takes
   the first of their six lines, turned. */
inline short AddUsersSheet()
{
    const SHEETPAPER own = { PAPER_USER, 100000, 150000, ORIENT_PORTRAIT };
    const SHEETFORM f = { 45000.0, 45000.0, 0.0, 2540.0, 4000.0, 5000.0, 47000.0, 47000.0, STRIP_TOP, 10000.0, 1u };
    return AddSheet(SheetByLength("Mine", "My own diskette labels", "tavr-mine.txt", own, 3, 2, 6, f));
}
