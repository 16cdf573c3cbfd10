/*-----------------------------------------------------------------
   printfonts.cpp -- the printer's font list: one record per font
                     family of the default printer, listed once at
                     start-up, offered in every editor's font list
                     in four variants
  -----------------------------------------------------------------*/
#include "print/print.h"

#include <cstring>
#include <new>

#include "catalogue/program.h"
#include "labels/labelstore.h"

LOGFONT* LogFontPtr[MAXFONTS] = {};
short    NumOfFonts = 0;
short    face = 0;

/* The printer is asked once; a printer that comes later shows in
   the list only after a restart. */
void FontEnumeration(HWND hwnd)
{
    HDC            DC;
    FONTENUMPROCFN lpfnFontCallBack;

    (void)hwnd;
    DC = GetPrinterDC();
    if (!DC)
        return;
    lpfnFontCallBack = MakeProcInstance(FONTCALLBACK, hInstance);
    EnumFontFamilies(DC, NULL, lpfnFontCallBack, 0);
    FreeProcInstance(lpfnFontCallBack);
    DeleteDC(DC);
}

/* The list holds MAXFONTS families: the enumeration stops there, and
   where a record cannot be had. */
int FONTCALLBACK(const ENUMLOGFONT* lpnlf, const NEWTEXTMETRIC* lpntm, int FontType, LPARAM lpData)
{
    (void)lpntm;
    (void)FontType;
    (void)lpData;
    if (NumOfFonts >= MAXFONTS || !lpnlf)
        return 0;
    LOGFONT* lf = new (std::nothrow) LOGFONT;
    if (!lf)
        return 0;
    std::memcpy(lf, &lpnlf->elfLogFont, sizeof(LOGFONT));
    lf->lfFaceName[LF_FACESIZE - 1] = 0;
    LogFontPtr[NumOfFonts] = lf;
    NumOfFonts += 1;
    return 1;
}

/* Family k gives the entries 4k .. 4k + 3: the face name alone, then
   with " Bold", " Italic" and " Italic Bold"; the editor reads family
   and variant back from the entry's index. */
void FillFontList(HWND hDlgwnd, int idList)
{
    for (int k = 0; k < NumOfFonts; k++)
    {
        const char* name = LogFontPtr[k]->lfFaceName;
        size_t a = strnlen(name, LF_FACESIZE - 1);

        SendDlgItemMessage(hDlgwnd, idList, CB_ADDSTRING, 0, (LPARAM)name);

        std::memset(bfr, 0, sizeof bfr);
        std::memcpy(bfr, name, a);
        std::strcat(bfr, " Bold");
        SendDlgItemMessage(hDlgwnd, idList, CB_ADDSTRING, 0, (LPARAM)bfr);

        std::memset(bfr + a, 0, sizeof bfr - a);
        std::strcat(bfr, " Italic");
        SendDlgItemMessage(hDlgwnd, idList, CB_ADDSTRING, 0, (LPARAM)bfr);

        std::memset(bfr + a, 0, sizeof bfr - a);
        std::strcat(bfr, " Italic Bold");
        SendDlgItemMessage(hDlgwnd, idList, CB_ADDSTRING, 0, (LPARAM)bfr);
    }
}
