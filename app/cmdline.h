/*-----------------------------------------------------------------
   cmdline.h -- what the program answers on its command line
  -----------------------------------------------------------------*/
#pragma once

#include <string>

/* One option of the command line: its name, what follows it in the
   usage text, one line of help, and the work it does with the
   arguments after it (it returns the exit status). */
struct CMDOPTION
{
    const char* name;
    const char* args;
    const char* help;
    int (*run)(int argc, char** argv);
};

extern const char QuenloVersion[];

int QuenloHelp(int argc, char** argv);
int QuenloVersionText(int argc, char** argv);
int QuenloPrint(int argc, char** argv);
int QuenloDiskInfo(int argc, char** argv);
int QuenloMakeSet(int argc, char** argv);
int QuenloSheets(int argc, char** argv);

/* The sheet that --sheet names: a brand as the list shows it (any
   case), a part number sharing a record, or a record's two-letter
   code; -1 when none. SheetNames lists every brand with its code. */
short SheetByName(const char* name);
std::string SheetNames();

/* The error line of a --sheet NAME that names no sheet: the fault of
   the sheet file left out that gave that code, name or part number,
   else the sheets there are. */
std::string UnknownSheet(const char* name);

/* The program's windows-1252 text as the terminal's UTF-8 */
std::string TerminalText(const std::string& text);

/* The program's data folder, where it keeps the master file and the
   set lists: $XDG_DATA_HOME/quenlo, else ~/.local/share/quenlo. */
std::string DataFolder();

/* Every error of the command line is one line on standard error,
   "quenlo: " and the message, written here: a control character in
   it (below 0x20, and 0x7F: an argument or a name may hold any byte)
   is shown as "?", so that the line stays one line and nothing in it
   acts on the terminal; every other byte is written as it is. The
   answer is the exit status of an error, 2. */
int CommandLineError(const std::string& message);

/* A name or an argument as an error line shows it: in single quotes */
inline std::string Quoted(const std::string& s)
{
    return "'" + s + "'";
}
