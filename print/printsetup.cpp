/*-----------------------------------------------------------------
   printsetup.cpp -- the default printer's device context, plain or
                     set up for one job with the layout's paper and
                     orientation and confirmed in the Print dialog
  -----------------------------------------------------------------*/
#include "print/print.h"

#include <cstdio>
#include <cstring>
#include <string>

std::string szPrinter;
char*    szDevice         = nullptr;
char*    szDriver         = nullptr;
char*    szOutput         = nullptr;
char     szDriverFile[16] = {};
HGLOBAL  dmAlloc          = 0;
PRINTDLG pd               = {};
char     szPrintFailure[160] = {};

/* The parts szDevice, szDriver and szOutput point into. */
static std::string Device, Driver, Output;

/* The profile's device entry cut into its three parts, as the layer
   cuts every device entry (SplitDeviceEntry): the device name up to
   the first comma (it may hold blanks), the driver ended by a comma
   or a blank, and the port up to the next comma (a PDF file's path
   may hold blanks; blanks around it are dropped); what follows is
   ignored. The entry is read whole: an 80-byte copy would cut a long
   PDF path and print to another file. A missing part, or a driver
   name too long for its file name, means there is no usable
   printer. */
static BOOL ReadDeviceEntry(void)
{
    szPrinter = DefaultDeviceEntry();
    szDevice = szDriver = szOutput = NULL;
    if (!SplitDeviceEntry(szPrinter.c_str(), &Device, &Driver, &Output))
        return FALSE;
    szDevice = Device.data();
    szDriver = Driver.data();
    szOutput = Output.data();
    return Driver.size() + 4 < sizeof szDriverFile;
}

HDC GetPrinterDC(void)
{
    if (!ReadDeviceEntry())
        return 0;
    return CreateDC(szDriver, szDevice, szOutput, NULL);
}

/* What to choose in an old driver's own dialog: the paper (letter,
   legal, A4 or a size of the user's own, in 0.1 mm) and the
   orientation. */
static std::string OldDriverChoice(short orientation, short papersize, short width, short length)
{
    auto mm = [](short tenths) {
        char s[16];
        if (tenths % 10 == 0)
            snprintf(s, sizeof s, "%d", tenths / 10);
        else
            snprintf(s, sizeof s, "%d.%d", tenths / 10, tenths % 10);
        return std::string(s);
    };
    std::string paper;
    if (papersize == DMPAPER_USER)
        paper = "a paper of " + mm(width) + " by " + mm(length) + " mm";
    else if (papersize == DMPAPER_A4)
        paper = "'A4'";
    else if (papersize == DMPAPER_LEGAL)
        paper = "'8 1/2 by 14'";
    else
        paper = "'8 1/2 by 11'";
    return "Your Printer Driver does not support Windows 3.0\n"
           "The program can't set the paper size and orientation.\n"
           "Please ensure proper settings in the dialog box\n"
           "presented after this message.\n"
           "Select " + paper + ", and '"
         + (orientation == DMORIENT_LANDSCAPE ? "Landscape" : "Portrait") + "' orientation.";
}

/* Sets up the job on a driver that has only the old set-up entry:
   the user is told what to choose in the driver's own dialog. */
static HDC OldDriverSetUp(HWND hwnd, HINSTANCE hLibrary, short orientation, short papersize, short width, short length)
{
    DEVMODEPROC lpfnDeviceMode;

    lpfnDeviceMode = (DEVMODEPROC)GetProcAddress(hLibrary, "DEVICEMODE");
    if (!lpfnDeviceMode)
    {
        MessageBox(hwnd, "Pre-Windows 2.x printer driver.\nThis program will not work for you. Sorry.",
                   "PRINTER", MB_OK);
        return 0;
    }
    MessageBox(hwnd, OldDriverChoice(orientation, papersize, width, length).c_str(), "PRINTER", MB_OK);
    lpfnDeviceMode(hwnd, hLibrary, szDevice, szOutput);
    return CreateDC(szDriver, szDevice, szOutput, NULL);
}

/* The input record of a driver's merge: orientation and paper, and
   for a size of the user's own its width and length. */
static void PaperRecord(DEVMODE* dm, LPCSTR device, short orientation, short papersize, short width, short length)
{
    std::memset(dm, 0, sizeof *dm);
    std::strncpy(dm->dmDeviceName, device, sizeof dm->dmDeviceName - 1);
    dm->dmSpecVersion   = DM_SPECVERSION;
    dm->dmDriverVersion = 0;
    dm->dmSize          = sizeof(DEVMODE);
    dm->dmDriverExtra   = 0;
    dm->dmFields        = DM_ORIENTATION | DM_PAPERSIZE;
    dm->dmOrientation   = orientation;
    dm->dmPaperSize     = papersize;
    if (papersize == DMPAPER_USER)
    {
        dm->dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
        dm->dmPaperWidth  = width;
        dm->dmPaperLength = length;
    }
}

/* The driver merges orientation and paper into its current settings
   (no dialog of its own, nothing stored); the user then confirms the
   job in the Print dialog, which gives the device context. */
static HDC ModernSetUp(HWND hwnd, HINSTANCE hLibrary, EXTDEVMODEPROC lpfnExtDeviceMode,
                       short orientation, short papersize, short width, short length)
{
    DEVMODE   dmIn;
    LPDEVMODE lpdmOut;
    int       size;

    size = lpfnExtDeviceMode(hwnd, hLibrary, NULL, szDevice, szOutput, NULL, NULL, 0);
    if (size < (int)sizeof(DEVMODE))
    {
        snprintf(szPrintFailure, sizeof szPrintFailure, "the driver of the printer \"%s\" gave no settings", szDevice);
        return 0;
    }
    dmAlloc = GlobalAlloc(GMEM_MOVEABLE, (DWORD)size);
    lpdmOut = dmAlloc ? (LPDEVMODE)GlobalLock(dmAlloc) : NULL;
    if (!lpdmOut)
    {
        if (dmAlloc)
            GlobalFree(dmAlloc);
        dmAlloc = 0;
        snprintf(szPrintFailure, sizeof szPrintFailure, "there is not enough memory for the printer's settings");
        return 0;
    }

    PaperRecord(&dmIn, szDevice, orientation, papersize, width, length);
    lpfnExtDeviceMode(hwnd, hLibrary, lpdmOut, szDevice, szOutput, &dmIn, NULL, DM_COPY | DM_MODIFY);

    pd.hDevMode = dmAlloc;
    if (!PrintDlg(&pd))
        return 0;
    return pd.hDC;
}

HDC PaperSetUp(HWND hwnd, short orientation, short papersize, short width, short length)
{
    HINSTANCE      hLibrary;
    EXTDEVMODEPROC lpfnExtDeviceMode;
    HDC            hdc;

    std::memset(&pd, 0, sizeof pd);
    pd.lStructSize = 52;
    pd.hwndOwner   = hwnd;
    pd.Flags       = PD_RETURNDC | PD_NOPAGENUMS | PD_COLLATE | PD_HIDEPRINTTOFILE;
    pd.nCopies     = 1;

    if (dmAlloc)
    {
        GlobalUnlock(dmAlloc);
        GlobalFree(dmAlloc);
        dmAlloc = 0;
    }

    szPrintFailure[0] = 0;
    if (!ReadDeviceEntry())
    {
        snprintf(szPrintFailure, sizeof szPrintFailure,
                 "the default printer \"%s\" is not written as device,driver,port", szPrinter.c_str());
        return 0;
    }

    snprintf(szDriverFile, sizeof szDriverFile, "%s.drv", szDriver);
    hLibrary = LoadLibrary(szDriverFile);
    if (hLibrary < HINSTANCE_ERROR)
    {
        snprintf(szPrintFailure, sizeof szPrintFailure, "the printer \"%s\" has no driver \"%s\"", szDevice, szDriver);
        return 0;
    }

    lpfnExtDeviceMode = (EXTDEVMODEPROC)GetProcAddress(hLibrary, "EXTDEVICEMODE");
    if (lpfnExtDeviceMode)
        hdc = ModernSetUp(hwnd, hLibrary, lpfnExtDeviceMode, orientation, papersize, width, length);
    else
        hdc = OldDriverSetUp(hwnd, hLibrary, orientation, papersize, width, length);
    FreeLibrary(hLibrary);
    return hdc;
}

HDC SheetPrinterDC(LPCSTR device, LPCSTR driver, LPCSTR port, short orientation, short papersize,
                   short width, short length)
{
    char           file[80];
    HINSTANCE      hLibrary;
    EXTDEVMODEPROC lpfnExtDeviceMode;
    DEVMODE        dmIn, dmOut;
    HDC            hdc = 0;

    if (!device || !driver || !port || strlen(driver) + 5 > sizeof file)
        return 0;
    snprintf(file, sizeof file, "%s.drv", driver);
    hLibrary = LoadLibrary(file);
    if (hLibrary < HINSTANCE_ERROR)
        return 0;

    /* the driver merges orientation and paper into its settings for
       the device, as for a job of the Print dialog; a driver without
       the modern entry point cannot be set up without its dialog */
    lpfnExtDeviceMode = (EXTDEVMODEPROC)GetProcAddress(hLibrary, "EXTDEVICEMODE");
    if (lpfnExtDeviceMode
        && lpfnExtDeviceMode(0, hLibrary, NULL, (LPSTR)device, (LPSTR)port, NULL, NULL, 0) == (int)sizeof(DEVMODE))
    {
        std::memset(&dmOut, 0, sizeof dmOut);
        PaperRecord(&dmIn, device, orientation, papersize, width, length);
        if (lpfnExtDeviceMode(0, hLibrary, &dmOut, (LPSTR)device, (LPSTR)port, &dmIn, NULL, DM_COPY | DM_MODIFY) == IDOK)
            hdc = CreateDC(driver, device, port, &dmOut);
    }
    FreeLibrary(hLibrary);
    return hdc;
}
