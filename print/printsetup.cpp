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

/* What to choose in an old driver's own dialog, by orientation
   (portrait, landscape) and paper (letter, legal). */
#define OLDDRIVER "Your Printer Driver does not support Windows 3.0\n" \
                  "The program can't set the paper size and orientation.\n" \
                  "Please ensure proper settings in the dialog box\n" \
                  "presented after this message.\n"
static const char* const szSelect[2][2] =
{
    { OLDDRIVER "Select '8 1/2 by 11', and 'Portrait' orientation.",
      OLDDRIVER "Select '8 1/2 by 14', and 'Portrait' orientation." },
    { OLDDRIVER "Select '8 1/2 by 11', and 'Landscape' orientation.",
      OLDDRIVER "Select '8 1/2 by 14', and 'Landscape' orientation." },
};

/* Sets up the job on a driver that has only the old set-up entry:
   the user is told what to choose in the driver's own dialog. */
static HDC OldDriverSetUp(HWND hwnd, HINSTANCE hLibrary, short orientation, short papersize)
{
    DEVMODEPROC lpfnDeviceMode;

    lpfnDeviceMode = (DEVMODEPROC)GetProcAddress(hLibrary, "DEVICEMODE");
    if (!lpfnDeviceMode)
    {
        MessageBox(hwnd, "Pre-Windows 2.x printer driver.\nThis program will not work for you. Sorry.",
                   "PRINTER", MB_OK);
        return 0;
    }
    MessageBox(hwnd, szSelect[orientation == DMORIENT_LANDSCAPE][papersize == DMPAPER_LEGAL], "PRINTER", MB_OK);
    lpfnDeviceMode(hwnd, hLibrary, szDevice, szOutput);
    return CreateDC(szDriver, szDevice, szOutput, NULL);
}

/* The driver merges orientation and paper into its current settings
   (no dialog of its own, nothing stored); the user then confirms the
   job in the Print dialog, which gives the device context. */
static HDC ModernSetUp(HWND hwnd, HINSTANCE hLibrary, EXTDEVMODEPROC lpfnExtDeviceMode,
                       short orientation, short papersize)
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

    std::memset(&dmIn, 0, sizeof dmIn);
    std::strncpy(dmIn.dmDeviceName, szDevice, sizeof dmIn.dmDeviceName - 1);
    dmIn.dmSpecVersion   = DM_SPECVERSION;
    dmIn.dmDriverVersion = 0;
    dmIn.dmSize          = sizeof(DEVMODE);
    dmIn.dmDriverExtra   = 0;
    dmIn.dmFields        = DM_ORIENTATION | DM_PAPERSIZE;
    dmIn.dmOrientation   = orientation;
    dmIn.dmPaperSize     = papersize;
    lpfnExtDeviceMode(hwnd, hLibrary, lpdmOut, szDevice, szOutput, &dmIn, NULL, DM_COPY | DM_MODIFY);

    pd.hDevMode = dmAlloc;
    if (!PrintDlg(&pd))
        return 0;
    return pd.hDC;
}

HDC PaperSetUp(HWND hwnd, short orientation, short papersize)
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
        hdc = ModernSetUp(hwnd, hLibrary, lpfnExtDeviceMode, orientation, papersize);
    else
        hdc = OldDriverSetUp(hwnd, hLibrary, orientation, papersize);
    FreeLibrary(hLibrary);
    return hdc;
}

HDC SheetPrinterDC(LPCSTR device, LPCSTR driver, LPCSTR port, short orientation, short papersize)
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
        std::memset(&dmIn, 0, sizeof dmIn);
        std::memset(&dmOut, 0, sizeof dmOut);
        std::strncpy(dmIn.dmDeviceName, device, sizeof dmIn.dmDeviceName - 1);
        dmIn.dmSpecVersion = DM_SPECVERSION;
        dmIn.dmSize        = sizeof(DEVMODE);
        dmIn.dmFields      = DM_ORIENTATION | DM_PAPERSIZE;
        dmIn.dmOrientation = orientation;
        dmIn.dmPaperSize   = papersize;
        if (lpfnExtDeviceMode(0, hLibrary, &dmOut, (LPSTR)device, (LPSTR)port, &dmIn, NULL, DM_COPY | DM_MODIFY) == IDOK)
            hdc = CreateDC(driver, device, port, &dmOut);
    }
    FreeLibrary(hLibrary);
    return hdc;
}
