/*-----------------------------------------------------------------
   cmdline.cpp -- the command line: without arguments the program
                  opens its window; the options below are answered
                  in the terminal, with no window and no display
  -----------------------------------------------------------------*/
#include "app/cmdline.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/sheetfile.h"
#include "labels/editcmds.h"
#include "platform.h"

const char QuenloVersion[] = QUENLO_VERSION;

int CommandLineError(const std::string& message)
{
    std::string line = "quenlo: " + message;
    for (char& c : line)
        if ((unsigned char)c < 0x20 || c == 0x7F)
            c = '?';
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    return 2;
}

static const CMDOPTION Options[] =
{ /*  name          args   help                                                run */
    { "--help",     "",    "show this help and exit",                          QuenloHelp        },
    { "--version",  "",    "show the version and exit",                        QuenloVersionText },
    { "--print",    "SETFILE --sheet NAME [--printer QUEUE | --pdf FILE] [--font FAMILY] [--bold] [--italic]",
                           "print a saved label set with no window; NAME is a sheet's code, name or part "
                           "number, in any case (--sheets lists them)",
                                                                               QuenloPrint       },
    { "--disk-info", "PATH [--summary]", "print the disk info of an image, folder or mount point; with --summary "
                           "first its volume label, number of entries and free bytes",   QuenloDiskInfo },
    { "--make-set", "OUT --sheet NAME IMAGE...",
                           "save a label set of the sheet in OUT, one label per diskette image (or .m3u "
                           "playlist of images) filled from the disk",                  QuenloMakeSet  },
    { "--sheets",   "",    "list the sheets: code, name, paper, COLUMNSxROWS and lines per label, "
                           "tab-separated; each sheet file left out on standard error",  QuenloSheets   },
};

static std::string Folder(const char* variable, const char* fallback)
{
    const char* v = std::getenv(variable);
    if (v && *v)
        return std::string(v) + "/quenlo";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + fallback + "/quenlo";
}

std::string TerminalText(const std::string& text)
{
    std::vector<char> out(3 * text.size() + 1);
    AnsiToUtf8(text.c_str(), out.data(), static_cast<int>(out.size()));
    return out.data();
}

std::string DataFolder()
{
    return Folder("XDG_DATA_HOME", "/.local/share");
}

int QuenloHelp(int, char**)
{
    std::printf("Usage: quenlo [OPTION]\n"
                "Fill in and print the pre-cut label sheets of 3.5-inch diskettes.\n"
                "Without an option the program opens its window.\n\n"
                "Options:\n");
    for (const CMDOPTION& o : Options)
    {
        std::string left = std::string(o.name) + (*o.args ? " " : "") + o.args;
        if (left.size() > 22)
            std::printf("  %s\n  %-22s %s\n", left.c_str(), "", o.help);
        else
            std::printf("  %-22s %s\n", left.c_str(), o.help);
    }
    std::printf("\nExamples:\n"
                "  quenlo --print backup.txt --sheet 3M --pdf backup.pdf\n"
                "      prints the label set saved in backup.txt on a 3M sheet into backup.pdf\n"
                "  quenlo --disk-info backup.img\n"
                "      lists the root folder of a diskette image as the editor's disk information does\n"
                "  quenlo --disk-info backup.img --summary\n"
                "      the same after the volume label, the number of entries and the free bytes\n"
                "  quenlo --make-set install.txt --sheet 5196 disk1.img disk2.img disk3.img\n"
                "      an Avery 5196 label set of three labels, \"Disk 1 of 3\" to \"Disk 3 of 3\", filled from the images\n"
                "  quenlo --sheets\n"
                "      the sheets the program knows, the five of today and your own among them\n");
    std::printf("\nFiles:\n"
                "  %s\n"
                "      the data folder: dskmaste.txt and the set lists of saved label sets\n"
                "  %s\n"
                "      sheets of your own, one NAME.sheet file each (man quenlo describes the form)\n"
                "  %s\n"
                "      the sheets of today that come with the program\n"
                "  %s\n"
                "      win.ini (the printer to use) and printers.ini (printer alignment)\n"
                "\nThe label sets themselves are wherever they were saved.\n",
                Folder("XDG_DATA_HOME", "/.local/share").c_str(),
                UserSheetsFolder().c_str(),
                ProgramSheetsFolder().c_str(),
                Folder("XDG_CONFIG_HOME", "/.config").c_str());
    return 0;
}

int QuenloVersionText(int, char**)
{
    std::printf("quenlo %s\n"
                "Free software under the GNU General Public License, version 3 or later.\n",
                QuenloVersion);
    return 0;
}

/* The disk information list of an image, a folder or a mount point,
   one line per entry exactly as the editor's list shows it; with
   --summary (before or after the path) three lines come first: the
   volume label ("volume:" alone for none), the number of entries and
   the free bytes ("free:" alone where they cannot be known). */
int QuenloDiskInfo(int argc, char** argv)
{
    const char* path = nullptr;
    bool summary = false;
    int paths = 0;
    for (int i = 0; i < argc; i++)
        if (std::strcmp(argv[i], "--summary") == 0)
            summary = true;
        else
        {
            path = argv[i];
            paths++;
        }
    if (paths != 1)
        return CommandLineError("--disk-info takes one path, of a diskette image, a folder or a mount point");
    std::vector<std::string> lines;
    std::string why;
    DISKSUMMARY disk;
    if (!DiskInfoListing(path, &lines, &why, summary ? &disk : nullptr))
        return CommandLineError(std::string(path) + ": " + why);
    if (summary)
    {
        char label[1024];
        AnsiToUtf8(disk.label.c_str(), label, sizeof label);
        std::printf("volume:%s%s\n", *label ? " " : "", label);
        std::printf("entries: %u\n", disk.entries);
        if (disk.knowsFree)
            std::printf("free: %llu\n", static_cast<unsigned long long>(disk.freeBytes));
        else
            std::printf("free:\n");
    }
    for (const std::string& l : lines)
    {
        char text[1024];
        AnsiToUtf8(l.c_str(), text, sizeof text);
        std::printf("%s\n", text);
    }
    return 0;
}

/* The paper as --sheets names it: letter, legal, a4, or its size in
   millimetres ("100x200.5mm") */
static std::string PaperName(const SHEETPAPER& p)
{
    if (p.code == PAPER_LETTER)
        return "letter";
    if (p.code == PAPER_LEGAL)
        return "legal";
    if (p.code == PAPER_A4)
        return "a4";
    auto mm = [](long um) {
        std::string s = std::to_string(um / 1000);
        if (long rest = um % 1000)
        {
            char frac[8];
            std::snprintf(frac, sizeof frac, ".%03ld", rest);
            s += frac;
            s.erase(s.find_last_not_of('0') + 1);
        }
        return s;
    };
    return mm(p.width) + "x" + mm(p.length) + "mm";
}

/* Every sheet, one a line: the fifteen with their codes in capitals
   (their part numbers, such as FUJIFILM, are no sheets of their own),
   then those read from files with their codes as written; then each
   file left out, one line on standard error. */
int QuenloSheets(int argc, char**)
{
    if (argc > 0)
        return CommandLineError("--sheets takes no arguments");
    for (short k = 0; k < NumSheets(); k++)
    {
        const SHEET& s = SheetOf(k);
        std::string code = s.code;
        if (k < NUMLAYOUTS)
            for (char& c : code)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::printf("%s\t%s\t%s\t%dx%d\t%d\n", TerminalText(code).c_str(), TerminalText(s.name).c_str(),
                    PaperName(s.paper).c_str(), s.grid.columns, s.grid.rows, s.lines.count);
    }
    for (const SHEETFAULT& f : SheetFaults())
        CommandLineError(TerminalText(SheetFaultText(f)));
    return 0;
}

/* Arguments of Qt's own (one dash, as in -platform wayland) are left
   to Qt; an option of two dashes that is not ours is a mistake. */
int ProgramCommandLine(int argc, char** argv)
{
    /* every command and the window read the same sheets */
    LoadSheets();
    if (argc < 2 || std::strncmp(argv[1], "--", 2) != 0)
        return -1;
    for (const CMDOPTION& o : Options)
        if (std::strcmp(argv[1], o.name) == 0)
        {
            int status = o.run(argc - 2, argv + 2);
            /* an answer that did not reach its reader (a full disk, a
               closed output) is an error like any other */
            errno = 0;
            if (std::fflush(stdout) != 0 || std::ferror(stdout))
                return CommandLineError(std::string("cannot write the output: ") + std::strerror(errno ? errno : EIO));
            return status;
        }
    return CommandLineError("unknown option '" + std::string(argv[1]) + "'; 'quenlo --help' lists the options");
}
