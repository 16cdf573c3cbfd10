/*-----------------------------------------------------------------
   kernel_module.cpp -- driver modules: the printer drivers the layer
                        knows by name, LoadLibrary, GetProcAddress,
                        FreeLibrary

   There are no driver files to load: a module is a registered
   printer driver, found by its name with or without ".drv" and
   without regard to case. A module handle stays valid while it is
   loaded; loading the same module again gives the same handle.
  -----------------------------------------------------------------*/
#include <deque>
#include <string>

#include <cstring>
#include <unistd.h>

#include "names.h"
#include "modules.h"

namespace layer
{
    struct ModuleRec
    {
        PrinterDriver driver;
        int           loads = 0;
    };

    /* Module handles start at HINSTANCE_ERROR: smaller values are the
       errors of LoadLibrary. */
    static std::deque<ModuleRec>& Modules()
    {
        static std::deque<ModuleRec> modules;
        return modules;
    }

    static std::string BaseName(const char* name)
    {
        std::string n = name ? name : "";
        if (n.size() > 4 && SameName(n.substr(n.size() - 4).c_str(), ".drv"))
            n.resize(n.size() - 4);
        return n;
    }

    /* The module's place in the table, -1 when there is none. */
    static int IndexOf(const char* name)
    {
        std::string base = BaseName(name);
        auto& mods = Modules();
        for (size_t i = 0; i < mods.size() && !base.empty(); ++i)
            if (!mods[i].driver.name.empty() && SameName(mods[i].driver.name.c_str(), base.c_str()))
                return static_cast<int>(i);
        return -1;
    }

    static ModuleRec* FindModule(const char* name)
    {
        int i = IndexOf(name);
        return i < 0 ? nullptr : &Modules()[i];
    }

    void RegisterPrinterDriver(const PrinterDriver& driver)
    {
        if (ModuleRec* m = FindModule(driver.name.c_str()))
        {
            m->driver = driver;
            return;
        }
        for (ModuleRec& m : Modules())
            if (m.driver.name.empty())
            {
                m.driver = driver;
                m.loads = 0;
                return;
            }
        Modules().push_back(ModuleRec{ driver, 0 });
    }

    void UnregisterPrinterDriver(const char* name)
    {
        if (ModuleRec* m = FindModule(name))
            *m = ModuleRec{};
    }

    const PrinterDriver* FindPrinterDriver(const char* name)
    {
        ModuleRec* m = FindModule(name);
        return m ? &m->driver : nullptr;
    }

    static ModuleRec* ModuleOf(HINSTANCE h)
    {
        auto& mods = Modules();
        if (h < HINSTANCE_ERROR || h - HINSTANCE_ERROR >= static_cast<int>(mods.size()))
            return nullptr;
        ModuleRec* m = &mods[h - HINSTANCE_ERROR];
        return m->driver.name.empty() || m->loads == 0 ? nullptr : m;
    }

    const PrinterDriver* DriverOfModule(HINSTANCE h)
    {
        ModuleRec* m = ModuleOf(h);
        return m ? &m->driver : nullptr;
    }
}

using namespace layer;

HINSTANCE LoadLibrary(LPCSTR name)
{
    int i = IndexOf(name);
    if (i < 0 || HINSTANCE_ERROR + i > 0xFFFF)
        return 2;   /* file not found */
    ++Modules()[i].loads;
    return static_cast<HINSTANCE>(HINSTANCE_ERROR + i);
}

FARPROC GetProcAddress(HINSTANCE h, LPCSTR proc)
{
    const PrinterDriver* d = DriverOfModule(h);
    if (!d || !proc)
        return nullptr;
    if (SameName(proc, "EXTDEVICEMODE") && d->extDeviceMode)
        return reinterpret_cast<FARPROC>(d->extDeviceMode);
    if (SameName(proc, "DEVICEMODE") && d->deviceMode)
        return reinterpret_cast<FARPROC>(d->deviceMode);
    return nullptr;
}

void FreeLibrary(HINSTANCE h)
{
    if (ModuleRec* m = ModuleOf(h))
        --m->loads;
}

int GetModuleFileName(HINSTANCE, LPSTR buf, int size)
{
    if (!buf || size <= 0)
        return 0;
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0 || n >= size)
    {
        buf[0] = '\0';
        return 0;
    }
    std::memcpy(buf, path, static_cast<size_t>(n));
    buf[n] = '\0';
    return static_cast<int>(n);
}
