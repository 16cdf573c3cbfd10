/*-----------------------------------------------------------------
   print.h -- printing: the printer's font list, the printer device
              and its paper, the print job and the page
  -----------------------------------------------------------------*/
#pragma once

#include "platform.h"

#define MAXFONTS 400

/* The printer's font families, in enumeration order; built once at
   start-up, freed by the main window at the end. face is the chosen
   family (the editor sets it), kept from one editor to the next. */
extern LOGFONT* LogFontPtr[MAXFONTS];
extern short    NumOfFonts;
extern short    face;

/* Builds LogFontPtr / NumOfFonts from the default printer. */
void FontEnumeration(HWND hwnd);

/* Fills the editor's font list 230: four entries per family. */
void FillFontList(HWND hDlgwnd);

/* Prints every filled label of the store for layout LabelChoice. */
int  PrintPage(HWND hwnd, short LabelChoice);
