/*-----------------------------------------------------------------
   cmdprint.cpp -- quenlo --print: a saved label set printed from the
                   command line, with no window

       quenlo --print SETFILE --sheet NAME [--printer QUEUE | --pdf FILE]
                      [--font FAMILY] [--bold] [--italic]

   The set is read by the program's own validating decoder and the
   sheet printed by PrintSheet, as the editor's Print Labels prints
   it, on the printer's settings and alignment; only the dialogs are
   left out. Without --printer or --pdf the default printer prints.
   The exit status is 0 only when the sheet was printed; every error
   is one line on standard error naming the file or name at fault,
   with exit status 2.
  -----------------------------------------------------------------*/
#include "app/cmdline.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/program.h"
#include "catalogue/sheetfile.h"
#include "labels/labelfiles.h"
#include "labels/labelstore.h"
#include "print/print.h"

/* A name typed in the terminal (UTF-8) as the catalogue holds names,
   in the program's text; as it is when it is no such text */
static std::string CatalogueText(const char* name)
{
    std::vector<char> text(std::strlen(name) + 1);
    if (Utf8ToAnsi(name, text.data(), static_cast<int>(text.size())) < 0)
        return name;
    return text.data();
}

/* The sheet by its brand as the list shows it (any case): a
   record's name or a part number sharing it; or by the record's
   code; -1 when neither. */
short SheetByName(const char* name)
{
    return FindSheet(CatalogueText(name).c_str());
}

/* Every brand of the list with its sheet's code */
std::string SheetNames()
{
    std::string all;
    for (int pos = 0; pos < NumBrands(); pos++)
        all += (pos ? ", " : "") + std::string(BrandName(pos)) + " (" + SheetOf(LayoutOfListPos(pos)).code + ")";
    return TerminalText(all);
}

std::string UnknownSheet(const char* name)
{
    if (const SHEETFAULT* f = FaultOfSheet(CatalogueText(name).c_str()))
        return TerminalText(SheetFaultText(*f));
    return "unknown sheet " + Quoted(name) + "; the sheets are " + SheetNames();
}

namespace
{
    /* Edits (insert, delete, change) from a to b, in any case. */
    size_t Distance(const std::string& a, const std::string& b)
    {
        std::vector<size_t> row(b.size() + 1);
        for (size_t j = 0; j <= b.size(); j++)
            row[j] = j;
        for (size_t i = 1; i <= a.size(); i++)
        {
            size_t diag = row[0];
            row[0] = i;
            for (size_t j = 1; j <= b.size(); j++)
            {
                size_t up = row[j];
                bool same = std::tolower((unsigned char)a[i - 1]) == std::tolower((unsigned char)b[j - 1]);
                row[j] = std::min({ row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1) });
                diag = up;
            }
        }
        return row[b.size()];
    }

    /* The printer font list's family of this name (any case), or -1;
       closest receives the nearest names. */
    int FamilyByName(const char* name, std::string* closest)
    {
        std::vector<std::pair<size_t, std::string>> near;
        for (int k = 0; k < NumOfFonts; k++)
        {
            if (strcasecmp(name, LogFontPtr[k]->lfFaceName) == 0)
                return k;
            std::string f = LogFontPtr[k]->lfFaceName;
            /* a name that starts or ends the same way is near */
            size_t d = Distance(name, f);
            if (strncasecmp(name, f.c_str(), std::min(std::strlen(name), f.size())) == 0)
                d = std::min(d, (size_t)1);
            near.emplace_back(d, f);
        }
        std::stable_sort(near.begin(), near.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        closest->clear();
        for (size_t i = 0; i < near.size() && i < 3; i++)
            *closest += (i ? ", " : "") + near[i].second;
        return -1;
    }

    std::string Absolute(const char* path)
    {
        if (path[0] == '/')
            return path;
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd))
            return path;
        return std::string(cwd) + "/" + path;
    }

    struct PrintArgs
    {
        const char* set = nullptr;
        const char* sheet = nullptr;
        const char* printer = nullptr;
        const char* pdf = nullptr;
        const char* font = nullptr;
        bool bold = false, italic = false;
    };

    /* The arguments after --print; an empty answer when they hold. */
    std::string ParseArgs(int argc, char** argv, PrintArgs* a)
    {
        for (int i = 0; i < argc; i++)
        {
            std::string arg = argv[i];
            auto value = [&](const char** to) -> std::string {
                if (i + 1 >= argc || argv[i + 1][0] == '\0')
                    return "option " + arg + " needs a value";
                if (*to)
                    return "option " + arg + " given twice";
                *to = argv[++i];
                return {};
            };
            std::string err;
            if (arg == "--sheet")
                err = value(&a->sheet);
            else if (arg == "--printer")
                err = value(&a->printer);
            else if (arg == "--pdf")
                err = value(&a->pdf);
            else if (arg == "--font")
                err = value(&a->font);
            else if (arg == "--bold")
                a->bold = true;
            else if (arg == "--italic")
                a->italic = true;
            else if (arg.rfind("--", 0) == 0)
                err = "unknown option " + Quoted(arg) + " of --print; 'quenlo --help' lists them";
            else if (!a->set)
                a->set = argv[i];
            else
                err = "one label set file at a time: " + Quoted(arg);
            if (!err.empty())
                return err;
        }
        if (!a->set || !*a->set)
            return "--print needs a label set file: quenlo --print SETFILE --sheet NAME";
        if (!a->sheet)
            return "--print needs the sheet: --sheet NAME (" + SheetNames() + ")";
        if (a->printer && a->pdf)
            return "--printer and --pdf together: choose one";
        return {};
    }

    /* Why the set file could not be read: the file itself, or its
       contents. */
    std::string SetFileProblem(const char* path, short k)
    {
        /* a name of something that is not a file at all says what it is */
        struct stat st;
        if (stat(path, &st) == 0 && !S_ISREG(st.st_mode))
            return Quoted(path) + (S_ISDIR(st.st_mode) ? ": is a folder"
                                 : S_ISFIFO(st.st_mode) ? ": is a FIFO"
                                 : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? ": is a device"
                                 : S_ISSOCK(st.st_mode) ? ": is a socket"
                                 : ": is not a regular file");
        errno = 0;
        HFILE h = _lopen(path, OF_READ);
        if (h == HFILE_ERROR)
            return Quoted(path) + ": " + std::strerror(errno ? errno : ENOENT);
        _lclose(h);
        return Quoted(path) + ": damaged, or not a label set of the " + SheetOf(k).name + " sheet";
    }
}

int QuenloPrint(int argc, char** argv)
{
    PrintArgs a;
    std::string err = ParseArgs(argc, argv, &a);
    if (!err.empty())
        return CommandLineError(err);

    short k = SheetByName(a.sheet);
    if (k < 0)
        return CommandLineError(UnknownSheet(a.sheet));

    /* fonts and printers need the layer; no window, no display */
    StartWithoutDisplay();

    /* the set, by the editor's own reading */
    BOOL filled[MAXLABELS];
    if (!AllocLabelStore(NumPositions(k), SheetOf(k).lines.count))
        return CommandLineError("not enough memory for the labels");
    errno = 0;
    if (!ReadLabelSetFile(a.set, filled))
    {
        std::string problem = SetFileProblem(a.set, k);
        ReleaseLabelStore();
        return CommandLineError(problem);
    }

    /* the printer: a queue, a PDF file, or the default printer */
    std::string device, driver, port, pdf;
    if (a.pdf)
    {
        pdf = Absolute(a.pdf);
        device = "PDF file";
        driver = "PDF";
        port = pdf;
    }
    else if (a.printer)
    {
        device = a.printer;
        driver = "CUPS";
        port = "CUPS:";
    }
    else
    {
        /* the whole entry, cut as the window's set-up cuts it: a PDF
           path may be long and hold blanks */
        if (!SplitDeviceEntry(DefaultDeviceEntry().c_str(), &device, &driver, &port))
        {
            ReleaseLabelStore();
            return CommandLineError("no default printer: give --printer QUEUE or --pdf FILE");
        }
    }
    bool toPdf = strcasecmp(driver.c_str(), "PDF") == 0;
    std::string printerName = toPdf ? "PDF file " + Quoted(a.pdf ? pdf : port) : "printer " + Quoted(device);

    /* a print server that does not answer is not asked: the default
       printer was not found, or the queue not found there */
    char silence[160];
    if (!a.pdf && PrintServerSilent(silence, sizeof silence))
    {
        ReleaseLabelStore();
        return CommandLineError(silence);
    }
    const SHEETPAPER& paper = SheetOf(k).paper;
    HDC printerDC = SheetPrinterDC(device.c_str(), driver.c_str(), port.c_str(), paper.orientation, paper.code,
                                   PaperTenths(paper.width), PaperTenths(paper.length));
    if (!printerDC)
    {
        ReleaseLabelStore();
        if (!toPdf && PrintServerSilent(silence, sizeof silence))
            return CommandLineError(silence);
        return CommandLineError(toPdf ? "cannot print to " + printerName : "unknown printer " + Quoted(device));
    }

    /* the font: the window's list, from the default printer, or the
       families of this printer when there is no default; a PDF file
       takes the PDF printer's own (the same font families), so that
       its job asks no print server anything */
    if (!toPdf)
        FontEnumeration(0);
    if (NumOfFonts == 0)
    {
        FONTENUMPROCFN proc = MakeProcInstance(FONTCALLBACK, hInstance);
        EnumFontFamilies(printerDC, NULL, proc, 0);
        FreeProcInstance(proc);
    }
    face = 0;
    if (a.font)
    {
        std::string closest;
        int f = FamilyByName(a.font, &closest);
        if (f < 0)
        {
            DeleteDC(printerDC);
            ReleaseLabelStore();
            return CommandLineError("no printer font " + Quoted(a.font) + (closest.empty() ? "" : "; the closest are " + closest));
        }
        face = (short)f;
    }
    if (face < NumOfFonts)
    {
        LogFontPtr[face]->lfWeight = a.bold ? FW_BOLD : FW_NORMAL;
        LogFontPtr[face]->lfItalic = a.italic ? 1 : 0;
    }

    SetPrintedSetFile(a.set);
    int result = PrintSheet(0, printerDC, k);
    ReleaseLabelStore();
    switch (result)
    {
    case SHEET_PRINTED:
        return 0;
    case SHEET_TOOLONG:
    {
        std::string message = szTooLong;
        message.erase(message.find_last_not_of(' ') + 1);
        return CommandLineError(Quoted(a.set) + ": " + message);
    }
    default:
        if (toPdf)
        {
            /* the printer's reason ("the file PATH is a folder, ..."),
               the path said once */
            char why[400] = {}, text[1200] = {};
            GetPrintFailure(why, sizeof why);
            AnsiToUtf8(why, text, sizeof text);
            std::string reason = text, named = "the file " + pdf + " ";
            if (!pdf.empty() && reason.rfind(named, 0) == 0)
                reason = "the file " + reason.substr(named.size());
            return CommandLineError("cannot write " + printerName + (reason.empty() ? "" : ": " + reason));
        }
        return CommandLineError(printerName + " refused the job");
    }
}
