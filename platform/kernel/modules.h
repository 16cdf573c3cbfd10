/*-----------------------------------------------------------------
   modules.h -- the table of printer driver modules and the
                profile's device entry, free of Qt

   The drivers register themselves in the table when the program
   starts; LoadLibrary, GetProcAddress, CreateDC and PrintDlg find
   them there by name. The table knows a driver only by the calls it
   offers, so that its owner needs nothing of the drivers' own.
  -----------------------------------------------------------------*/
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform.h"

namespace layer
{
    class PrinterDevice;

    struct PrinterDriver
    {
        std::string    name;                      /* module name without ".drv" */
        EXTDEVMODEPROC extDeviceMode = nullptr;   /* "EXTDEVICEMODE" */
        DEVMODEPROC    deviceMode    = nullptr;   /* "DEVICEMODE" */

        /* CreateDC: a device with the driver's settings for device and
           port, merged with init (may be null); null when the device
           cannot be made. */
        std::function<std::unique_ptr<PrinterDevice>(const char* device, const char* port, const DEVMODE* init)> createDevice;

        /* PrintDlg on this driver's printer: the confirmation step.
           dm (may be null) opens the dialog and receives the settings
           chosen. Null result: cancelled, or no dialog could be shown. */
        std::function<std::unique_ptr<PrinterDevice>(HWND owner, const char* device, const char* port,
                                                     DEVMODE* dm, DWORD flags)> printDialog;
    };

    /* Registers a driver module; one of the same name is replaced. */
    void RegisterPrinterDriver(const PrinterDriver& driver);
    void UnregisterPrinterDriver(const char* name);
    /* By module name, with or without ".drv", in any case. */
    const PrinterDriver* FindPrinterDriver(const char* name);
    /* The driver of a loaded module handle. */
    const PrinterDriver* DriverOfModule(HINSTANCE hModule);

    /* The device entry itself and its parts: DefaultDeviceEntry and
       SplitDeviceEntry, public in kernel.h. */

    /* The user's win.ini when the entry is written there, else empty. */
    std::string DeviceEntryFile();

    /* Set by the drivers when they register: the desktop's default
       printer as a device entry, empty when it has none. */
    using DeviceFinder = std::string (*)();
    void SetDefaultDeviceFinder(DeviceFinder find);
}
