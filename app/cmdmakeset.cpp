/*-----------------------------------------------------------------
   cmdmakeset.cpp -- quenlo --make-set: a label set of a sheet made
                     from diskette images, with no window

       quenlo --make-set OUT --sheet NAME IMAGE...

   Label i (positions 1 to N, the rest left empty) is filled from
   image i as the editor fills a label from a disk, with "Disk i of N"
   on its first line when N is above 1. An .m3u playlist among the
   images stands for the images it lists. The set is saved as Save
   Label Set saves it: OUT whole or not at all, an existing OUT
   replaced only when it is a label set of that sheet, and OUT
   recorded in the sheet's set list in the data folder unless it is
   there already. Every error is one line on standard error naming
   what is at fault, with exit status 2 and no set written.
  -----------------------------------------------------------------*/
#include "app/cmdline.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "catalogue/catalogue.h"
#include "labels/diskfill.h"
#include "labels/labelfiles.h"
#include "labels/labelstore.h"

namespace
{
    /* One image of the set, with the text that replaces its volume
       ("" for the disk's own) */
    struct SETIMAGE
    {
        std::string path;
        std::string label;
    };

    bool IsPlaylist(const std::string& path)
    {
        return path.size() > 4 && strcasecmp(path.c_str() + path.size() - 4, ".m3u") == 0;
    }

    std::string FolderOf(const std::string& path)
    {
        size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    }

    /* The images a playlist lists, in order: one path a line, relative
       to the playlist's folder; CR LF line ends and a byte-order mark
       taken; blank lines and comments skipped, except "#LABEL:", which
       names the next image; "FILE|LABEL" names its own. */
    std::string ReadPlaylist(const std::string& playlist, std::vector<SETIMAGE>* images)
    {
        FILE* f = std::fopen(playlist.c_str(), "rb");
        if (!f)
            return Quoted(playlist) + ": " + std::strerror(errno);
        std::string text;
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            text.append(chunk, got);
        bool failed = std::ferror(f) != 0;
        std::fclose(f);
        if (failed)
            return Quoted(playlist) + ": cannot be read";
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            text.erase(0, 3);

        std::string pending;
        size_t start = 0;
        while (start < text.size())
        {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            start = end + 1;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            size_t first = line.find_first_not_of(" \t");
            if (first == std::string::npos)
                continue;
            line.erase(0, first);
            line.erase(line.find_last_not_of(" \t") + 1);
            if (line[0] == '#')
            {
                if (line.compare(0, 7, "#LABEL:") == 0)
                    pending = line.substr(7);
                continue;
            }
            SETIMAGE image;
            size_t bar = line.find('|');
            if (bar != std::string::npos)
            {
                pending = line.substr(bar + 1);
                line.erase(bar);
            }
            image.path = line[0] == '/' ? line : FolderOf(playlist) + line;
            image.label = pending;
            pending.clear();
            if (IsPlaylist(image.path))
                return Quoted(playlist) + ": lists another playlist, " + Quoted(line) + ", which is not taken";
            images->push_back(image);
        }
        return {};
    }

    std::string Absolute(const std::string& path)
    {
        if (!path.empty() && path[0] == '/')
            return path;
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd))
            return path;
        return std::string(cwd) + "/" + path;
    }

    /* The data folder and every folder above it that is missing */
    bool MakeFolders(const std::string& folder)
    {
        for (size_t i = 1; i <= folder.size(); i++)
            if (i == folder.size() || folder[i] == '/')
            {
                std::string part = folder.substr(0, i);
                if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
                    return false;
            }
        struct stat st;
        return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
}

int QuenloMakeSet(int argc, char** argv)
{
    const char* out = nullptr;
    const char* sheet = nullptr;
    std::vector<std::string> args;
    for (int i = 0; i < argc; i++)
    {
        std::string arg = argv[i];
        if (arg == "--sheet")
        {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                return CommandLineError("option --sheet needs a value");
            if (sheet)
                return CommandLineError("option --sheet given twice");
            sheet = argv[++i];
        }
        else if (arg.rfind("--", 0) == 0)
            return CommandLineError("unknown option " + Quoted(arg) + " of --make-set; 'quenlo --help' lists them");
        else if (!out)
            out = argv[i];
        else
            args.push_back(arg);
    }
    if (!out || !*out)
        return CommandLineError("--make-set needs the label set file to write: quenlo --make-set OUT --sheet NAME IMAGE...");
    if (!sheet)
        return CommandLineError("--make-set needs the sheet: --sheet NAME (" + SheetNames() + ")");
    if (args.empty())
        return CommandLineError("--make-set needs at least one diskette image");
    short k = SheetByName(sheet);
    if (k < 0)
        return CommandLineError(UnknownSheet(sheet));

    /* the images, a playlist standing for those it lists */
    std::vector<SETIMAGE> images;
    for (const std::string& a : args)
        if (IsPlaylist(a))
        {
            std::string err = ReadPlaylist(a, &images);
            if (!err.empty())
                return CommandLineError(err);
        }
        else
            images.push_back({ a, "" });
    const int n = NumPositions(k);
    if (images.empty())
        return CommandLineError("--make-set has no diskette image to fill a label from");
    if ((int)images.size() > n)
        return CommandLineError(std::to_string(images.size()) + " images for the " + std::to_string(n) + " positions of the "
                    + SheetOf(k).name + " sheet: " + Quoted(images[(size_t)n].path) + " and after have no label");

    /* every disk read before anything is written */
    std::vector<DISKFILL> disks(images.size());
    for (size_t i = 0; i < images.size(); i++)
    {
        std::string why;
        if (!ReadDiskFill(images[i].path.c_str(), &disks[i], &why))
            return CommandLineError(Quoted(images[i].path) + ": " + why);
        if (!images[i].label.empty())
            disks[i].volume = TextAsAnsi(images[i].label);
    }

    if (!AllocLabelStore(n, SheetOf(k).lines.count))
        return CommandLineError("not enough memory for the labels");
    for (size_t i = 0; i < disks.size(); i++)
    {
        std::vector<std::string> lines;
        DiskFillLines(k, disks[i], (int)i + 1, (int)disks.size(), &lines);
        const char* ptrs[MAXLINES];
        for (size_t j = 0; j < lines.size() && j < MAXLINES; j++)
            ptrs[j] = lines[j].c_str();
        StoreLabelLines((int)i, ptrs);
    }

    /* OUT replaces only a label set of this sheet, and must be a path
       the set list can name */
    std::string path = Absolute(out);
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && CheckLabelSetFile(path.c_str()) != SETFILE_SOUND)
    {
        ReleaseLabelStore();
        return CommandLineError(Quoted(out) + ": exists and is not a label set of the " + std::string(SheetOf(k).name)
                    + " sheet; it is not replaced");
    }
    char record[RECORDSIZE];
    if (!SetListRecordFor(path.c_str(), record))
    {
        ReleaseLabelStore();
        return CommandLineError(Quoted(path) + ": the path is too long for the list of saved label sets");
    }

    /* the set list lives in the data folder, with the master file
       made there first when the program never ran */
    std::string data = DataFolder();
    if (!MakeFolders(data) || chdir(data.c_str()) != 0)
    {
        ReleaseLabelStore();
        return CommandLineError("the data folder " + Quoted(data) + " cannot be used: " + std::strerror(errno));
    }
    char listName[RECORDSIZE];
    if (!ReadSheetSetList(k, listName) && LabelFilesBootstrap() == MASTER_FAILED)
    {
        ReleaseLabelStore();
        return CommandLineError("the data folder " + Quoted(data) + " cannot be written");
    }
    bool haveList = ReadSheetSetList(k, listName);

    BOOL written = WriteLabelSetFile(path.c_str());
    ReleaseLabelStore();
    if (!written)
        return CommandLineError(Quoted(out) + ": the label set cannot be written there");

    if (!haveList)
        return CommandLineError(Quoted(out) + ": saved, but the data folder names no set list of the " + std::string(SheetOf(k).name) + " sheet");
    std::vector<std::string> listed;
    ReadSetList(listName, listed);
    for (const std::string& p : listed)
        if (p == path)
            return 0;
    if (!AppendSetListRecord(listName, record))
        return CommandLineError(Quoted(out) + ": saved, but it could not be added to the list of saved label sets");
    return 0;
}
