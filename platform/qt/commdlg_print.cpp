/*-----------------------------------------------------------------
   commdlg_print.cpp -- the Print dialog: PrintDlg

   The dialog opens on the default printer (the profile's device
   entry), whose driver shows it: the product's drivers show Qt's
   Print dialog. The device context it gives back is made from the
   settings the user confirmed, whichever printer was chosen.
  -----------------------------------------------------------------*/
#include "layer.h"
#include "modules.h"
#include "printerdc.h"

using namespace layer;

BOOL PrintDlg(LPPRINTDLG pd)
{
    if (!pd)
        return FALSE;
    pd->hDC = 0;
    SetPrintFailure(QString());

    std::string device, driver, port;
    if (!SplitDeviceEntry(DefaultDeviceEntry().c_str(), &device, &driver, &port))
        return FALSE;
    const PrinterDriver* d = FindPrinterDriver(driver.c_str());
    if (!d || !d->printDialog)
        return FALSE;

    /* the settings block, when there is one of a usable size */
    DEVMODE* dm = nullptr;
    if (pd->hDevMode && GlobalSize(pd->hDevMode) >= sizeof(DEVMODE))
        dm = static_cast<DEVMODE*>(GlobalLock(pd->hDevMode));
    std::unique_ptr<PrinterDevice> chosen = d->printDialog(pd->hwndOwner, device.c_str(), port.c_str(), dm, pd->Flags);
    if (dm)
        GlobalUnlock(pd->hDevMode);
    if (!chosen)
        return FALSE;

    pd->nCopies = 1;
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC))
    {
        pd->hDC = NewPrinterDC(std::move(chosen));
        if (!pd->hDC)
            return FALSE;
    }
    return TRUE;
}
