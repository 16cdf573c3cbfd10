/*-----------------------------------------------------------------
   cmdline.h -- what the program answers on its command line
  -----------------------------------------------------------------*/
#pragma once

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
