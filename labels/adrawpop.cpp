/*-----------------------------------------------------------------
   adrawpop.cpp -- the file dialog of "Save Label Set": its record,
                   filled once at start-up, and the save dialog

   The record asks for no overwrite question: SaveLabelSet looks at
   the chosen name itself (its set list, the file's size).

   A dialog offered no folder (a bare name, or none) opens where the
   user saved last, kept in the program's own settings file beside
   win.ini ($XDG_CONFIG_HOME/quenlo/quenlo.ini, section [Save Label
   Set], key folder), also after a restart; before any save, in the
   user's documents folder (XDG_DOCUMENTS_DIR of user-dirs.dirs, else
   ~/Documents).
  -----------------------------------------------------------------*/
#include "labels/editcmds.h"

#include "labels/labelstore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

OPENFILENAME ofn;

/* Pairs of shown text and pattern, ended by an empty text. */
static const char szFilter[] = "Text Files (*.TXT)\0*.txt\0"
                               "ASCII Files (*.ASC)\0*.asc\0"
                               "All Files (*.*)\0*.*\0";

void PopFileInitialize(HWND hwnd)
{
    memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize       = sizeof(OPENFILENAME);
    ofn.hwndOwner         = hwnd;
    ofn.hInstance         = 0;
    ofn.lpstrFilter       = szFilter;
    ofn.lpstrCustomFilter = NULL;
    ofn.nMaxCustFilter    = 0;
    ofn.nFilterIndex      = 0;
    ofn.lpstrFile         = NULL;          /* set on each call */
    ofn.nMaxFile          = sizeof szFileName;
    ofn.lpstrFileTitle    = NULL;          /* set on each call */
    ofn.nMaxFileTitle     = sizeof szTitleName;
    ofn.lpstrInitialDir   = NULL;
    ofn.lpstrTitle        = NULL;
    ofn.Flags             = 0;
    ofn.nFileOffset       = 0;
    ofn.nFileExtension    = 0;
    ofn.lpstrDefExt       = "txt";
    ofn.lCustData         = 0;
    ofn.lpfnHook          = NULL;
    ofn.lpTemplateName    = NULL;
}

static std::string Home()
{
    const char* home = getenv("HOME");
    return home && home[0] == '/' ? home : "";
}

/* $XDG_CONFIG_HOME, else ~/.config */
static std::string ConfigHome()
{
    const char* config = getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return config;
    std::string home = Home();
    return home.empty() ? "" : home + "/.config";
}

static std::string SettingsFile()
{
    std::string config = ConfigHome();
    return config.empty() ? "" : config + "/quenlo/quenlo.ini";
}

static BOOL IsFolder(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

static std::string Trimmed(std::string s)
{
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    size_t b = s.find_first_not_of(" \t");
    return b == std::string::npos ? "" : s.substr(b);
}

/* The folder of the last save, "" when none is kept. */
static std::string KeptFolder()
{
    std::string file = SettingsFile();
    if (file.empty())
        return "";
    std::string text;
    ReadTextFile(file.c_str(), text, 1 << 16);
    std::istringstream in(text);
    std::string line;
    BOOL inSection = FALSE;
    while (std::getline(in, line))
    {
        line = Trimmed(line);
        if (!line.empty() && line[0] == '[')
            inSection = strcasecmp(line.c_str(), "[Save Label Set]") == 0;
        else if (inSection && strncasecmp(line.c_str(), "folder=", 7) == 0)
            return line.substr(7);
    }
    return "";
}

/* Keeps folder as the one to open next time: the settings file is
   written whole under a temporary name of the layer's beside it, then
   moved into place. */
static void KeepFolder(const std::string& folder)
{
    std::string file = SettingsFile();
    if (file.empty() || folder.empty() || folder == KeptFolder())
        return;
    std::string dir = file.substr(0, file.rfind('/'));
    mkdir(ConfigHome().c_str(), 0700);
    mkdir(dir.c_str(), 0700);
    std::string tmp;
    HFILE hFile = CreateBeside(file.c_str(), tmp, 0666);
    if (hFile < 0)
        return;
    const std::string text = "[Save Label Set]\nfolder=" + folder + "\n";
    BOOL whole  = _lwrite(hFile, text.data(), (UINT)text.size()) == text.size();
    BOOL closed = _lclose(hFile) == 0;
    if (!whole || !closed || rename(tmp.c_str(), file.c_str()) != 0)
        remove(tmp.c_str());
}

/* The user's documents folder: XDG_DOCUMENTS_DIR in user-dirs.dirs
   ("$HOME/..." or an absolute path), else ~/Documents; "" when it
   does not exist. */
static std::string DocumentsFolder()
{
    std::string home = Home(), config = ConfigHome();
    if (!config.empty())
    {
        std::string text;
        ReadTextFile((config + "/user-dirs.dirs").c_str(), text, 1 << 16);
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line))
        {
            line = Trimmed(line);
            if (line.rfind("XDG_DOCUMENTS_DIR=", 0) != 0)
                continue;
            std::string v = line.substr(18);
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
                v = v.substr(1, v.size() - 2);
            if (v.rfind("$HOME", 0) == 0)
                v = home.empty() ? "" : home + v.substr(5);
            if (!v.empty() && v[0] == '/' && IsFolder(v))
                return v;
        }
    }
    std::string docs = home.empty() ? "" : home + "/Documents";
    return IsFolder(docs) ? docs : "";
}

BOOL PopFileSaveDlg(HWND hwnd, LPSTR lpstrFileName, LPSTR lpstrTitleName)
{
    ofn.hwndOwner      = hwnd;
    ofn.lpstrFile      = lpstrFileName;
    ofn.lpstrFileTitle = lpstrTitleName;
    ofn.Flags          = 0;

    /* a proposed path has its folder; otherwise the kept one */
    static std::string initial;
    initial.clear();
    if (lpstrFileName && !memchr(lpstrFileName, '/', strnlen(lpstrFileName, ofn.nMaxFile)))
    {
        initial = KeptFolder();
        if (!IsFolder(initial))
            initial = DocumentsFolder();
    }
    ofn.lpstrInitialDir = initial.empty() ? NULL : initial.c_str();

    BOOL chosen = GetSaveFileName(&ofn);
    ofn.lpstrInitialDir = NULL;

    if (chosen)
    {
        std::string path(lpstrFileName, strnlen(lpstrFileName, ofn.nMaxFile));
        size_t slash = path.rfind('/');
        if (slash != std::string::npos)
            KeepFolder(slash == 0 ? "/" : path.substr(0, slash));
    }
    return chosen;
}
