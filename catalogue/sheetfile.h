/*-----------------------------------------------------------------
   sheetfile.h -- sheets described in files: the five of today that
                  come with the program and the user's own

   A sheet file is a settings file with one [Sheet] section (UTF-8;
   ';' comments; keys in any case, each given once):

     name = Avery 5196 diskette labels     the brand list's text
     code = 5196                           what --sheet takes
     also = 8196, WL-225, SL121            part numbers sharing it
     paper = letter                        letter, legal, a4, or
                                           WIDTHmm x HEIGHTmm
     orientation = portrait                or landscape
     columns = 3                           1 to 15, with rows at
     rows = 3                              most 15 labels
     label = 2.75in x 2.75in               width x height
     corner = 0.0625in                     the corners' radius
     first = 0.125in, 0.5in                the first label's top left
                                           corner, from the paper's
     pitch = 2.75in, 3in                   one label to the next,
                                           across and down
     lines = 11                            1 to 15
     margin = 0.1in                        the writing area's inset
     strip = bottom 0.5in                  a fold-over strip (top or
                                           bottom) and its depth
     turned = 11                           lines (from 1) printed
                                           turned, in the strip

   name, code, paper, columns, rows, label, first, pitch and lines are
   needed; also, orientation (portrait), corner (0), margin (0.1 in),
   strip (none) and turned (none) may be left out. Lengths are in
   inches or millimetres ("2.75in", "70 mm"; a bare 0 too), at most
   six decimals, kept exactly in 1/1000 mm; they are taken on the
   paper as it prints (in landscape, across its long side).

   A code is 1 to 16 ASCII letters, digits, '-' and '_', beginning
   with a letter or a digit, so that a user's set-list name,
   tavr-CODE.txt, is always a plain file name of the data folder.
   No code, name or part number may be one that an earlier sheet
   answers to (FindSheet: in any case, the fifteen's codes and
   FUJIFILM among them). A key the form does not know is an error, so
   that a misspelt optional key is not silently dropped.
  -----------------------------------------------------------------*/
#pragma once

#include "catalogue/catalogue.h"

#include <string>
#include <vector>

/* A file left out: its path, the line at fault (0: the file as a
   whole), the reason, and the code, name and part numbers it gave
   before its fault, if it got that far ("" otherwise). */
struct SHEETFAULT
{
    std::string file;
    int         line = 0;
    std::string reason;
    std::string code, name, also;
};

/* "FILE:LINE: REASON" (the line left out when it is 0) */
std::string SheetFaultText(const SHEETFAULT& fault);

/* Reads the sheet file at path against the catalogue as it stands
   (its codes, names and part numbers are taken). true with the sheet
   (its set list not yet named), else false with the fault. */
bool ReadSheetFile(const char* path, OWNEDSHEET* read, SHEETFAULT* fault);

/* The program's own sheets folder: share/quenlo/sheets as installed
   beside the program's executable; and the user's:
   $XDG_DATA_HOME/quenlo/sheets (only an absolute XDG_DATA_HOME
   counts), else ~/.local/share/quenlo/sheets. */
std::string ProgramSheetsFolder();
std::string UserSheetsFolder();

/* Adds the sheets of the files to the catalogue: the built-in ones
   from builtInFolder in the order of BuiltInSheets (each file's code
   must be its entry's; a missing one is a fault), then every
   *.sheet file of userFolder in the order of the file names (bytes
   compared; a name beginning with a dot, an editor's scratch file,
   is passed over; none when the folder is missing). Each sheet that reads is added with
   its set list: a built-in one's that of its entry, a user's
   tavr-CODE.txt, the code in small letters. Starts over: the sheets
   added before and the faults kept are forgotten first. Answers the
   number of sheets added. */
int LoadSheetsFrom(const std::string& builtInFolder, const std::string& userFolder);

/* LoadSheetsFrom the program's folder and the user's, the first time
   it is called (the program calls it once as it starts). */
void LoadSheets(void);

/* The files left out by the last loading, in the order they were read. */
const std::vector<SHEETFAULT>& SheetFaults(void);

/* The fault of a left-out file whose code, name or part number is
   name (any case),
   for a command that names it; nullptr for none. */
const SHEETFAULT* FaultOfSheet(const char* name);
