/*-----------------------------------------------------------------
   kernel_profile.cpp -- profile strings: the user's win.ini, and
                         the default printer's device entry

   The profile is $XDG_CONFIG_HOME/quenlo/win.ini (~/.config when
   XDG_CONFIG_HOME is not set), written by the user in the familiar
   form: [section] lines, key=value lines, ';' comments; sections and
   keys are matched without regard to case.

   [windows] device= names the default printer as
   "device,driver,port". When the file has no such entry the desktop
   decides, as the printer drivers find it (printdrv_qt.cpp), else
   the PDF printer writing to labels.pdf in the user's documents
   folder is the default.
  -----------------------------------------------------------------*/
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "inifile.h"
#include "names.h"
#include "modules.h"

namespace layer
{
    static std::string ProfilePath()
    {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        std::string dir;
        if (config && *config)
            dir = config;
        else if (const char* home = std::getenv("HOME"))
            dir = std::string(home) + "/.config";
        else
            return {};
        return dir + "/quenlo/win.ini";
    }

    /* The value of key in section, when the file has it. */
    static bool ReadProfile(const char* section, const char* key, std::string* value)
    {
        std::string path = ProfilePath();
        IniFile ini;
        if (path.empty() || !ini.Load(path))
            return false;
        return ini.Get(section, key, value);
    }

    static DeviceFinder& DefaultDeviceFinder()
    {
        static DeviceFinder find = nullptr;
        return find;
    }

    void SetDefaultDeviceFinder(DeviceFinder find)
    {
        DefaultDeviceFinder() = find;
    }

    std::string DeviceEntryFile()
    {
        std::string value;
        return ReadProfile("windows", "device", &value) ? ProfilePath() : std::string();
    }
}

using namespace layer;

std::string DefaultDeviceEntry()
{
    std::string value;
    if (ReadProfile("windows", "device", &value))
        return value;
    if (DeviceFinder find = DefaultDeviceFinder())
        value = find();
    return value.empty() ? "PDF file,PDF,labels.pdf" : value;
}

bool SplitDeviceEntry(LPCSTR entry, std::string* device, std::string* driver, std::string* port)
{
    /* as strtok would: the device name after any leading commas up
       to the next comma; driver and port after any commas and
       blanks up to the next comma or blank */
    std::string s = entry ? entry : "";
    auto token = [&s](size_t* at, const char* seps, std::string* out) {
        size_t b = s.find_first_not_of(seps, *at);
        if (b == std::string::npos)
            return false;
        size_t e = s.find_first_of(seps, b);
        if (e == std::string::npos)
            e = s.size();
        *out = s.substr(b, e - b);
        *at = e < s.size() ? e + 1 : e;
        return true;
    };
    size_t at = 0;
    if (!token(&at, ",", device) || !token(&at, ", ", driver))
        return false;
    /* the port runs to the next comma, blanks inside it kept (a PDF
       file's path may hold them), blanks around it dropped */
    size_t b = s.find_first_not_of(", ", at);
    if (b == std::string::npos)
        return false;
    size_t e = s.find(',', b);
    std::string p = s.substr(b, e == std::string::npos ? std::string::npos : e - b);
    p.erase(p.find_last_not_of(' ') + 1);
    *port = p;
    return !p.empty();
}

int GetProfileString(LPCSTR app, LPCSTR key, LPCSTR def, LPSTR out, int size)
{
    if (!out || size <= 0)
        return 0;
    std::string value;
    if (app && key && SameName(app, "windows") && SameName(key, "device"))
        value = DefaultDeviceEntry();
    else if (!app || !key || !ReadProfile(app, key, &value))
        value = def ? def : "";
    size_t n = std::min(value.size(), static_cast<size_t>(size - 1));
    std::memcpy(out, value.data(), n);
    out[n] = 0;
    return static_cast<int>(n);
}

int EnumPrivateProfileKeys(LPCSTR file, LPCSTR app, PROFILEKEYPROC func, LPARAM lParam, PROFILEREPEAT* repeat)
{
    IniFile ini;
    if (!file || !app || !ini.Load(file))
        return PROFILEKEYS_NOFILE;
    if (!ini.HasSection(app))
        return PROFILEKEYS_NOSECTION;
    std::vector<IniFile::KeyLine> keys = ini.KeyLines(app);
    for (size_t k = 0; k < keys.size(); k++)
    {
        for (size_t j = 0; j < k; j++)
            if (IniFile::SameKey(keys[j].key, keys[k].key))
            {
                if (repeat)
                    *repeat = { keys[k].key, keys[j].line, keys[k].line };
                return PROFILEKEYS_REPEATED;
            }
        if (!func || !func(keys[k].key.c_str(), keys[k].value.c_str(), keys[k].line, lParam))
            return PROFILEKEYS_STOPPED;
    }
    return PROFILEKEYS_DONE;
}
