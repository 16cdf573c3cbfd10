/*-----------------------------------------------------------------
   printer.h -- the layer's printer devices and printer driver
                modules, shared by the implementation files of
                platform/qt and the test helpers (never by the
                program)

   A printer device context (DcKind::Printer) carries a
   PrinterDevice in its ext field. The device answers the page
   metrics and runs the document escapes; the GDI calls on the
   context hand their work to it, so that a device can also record
   them (the test drivers do).

   What is drawn on a page is kept as a list of painting steps and
   laid onto the QPrinter only when the document ends: Qt cannot
   take back output once a QPainter has begun on a printer (ending a
   painter on a CUPS printer always submits the job), so a job that
   is cancelled or abandoned before ENDDOC leaves nothing behind.
  -----------------------------------------------------------------*/
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modules.h"
#include "platform.h"

class QImage;
class QPainter;
class QPrintDialog;
class QPrinter;

namespace layer
{
    /* The most device units per inch that keep every coordinate of a
       Legal page (14 inches) within 16 bits. */
    constexpr int MaxPrinterResolution = 32767 / 14;

    /* A resolution brought within MaxPrinterResolution by halving, so
       that it stays a whole fraction of the printer's own. */
    int CappedResolution(int dpi);

    using PaintStep = std::function<void(QPainter*)>;

    class PrinterDevice
    {
    public:
        virtual ~PrinterDevice() = default;

        /* ---- geometry, in device units --------------------------- */
        virtual int    Resolution() const = 0;       /* units per inch */
        virtual QSize  PaperSize() const = 0;        /* the whole sheet */
        virtual QPoint PrintableOffset() const = 0;  /* printable area's corner on the sheet */
        virtual QSize  PrintableSize() const = 0;

        /* The font families the device offers, in order. */
        virtual QStringList FontFamilies() const;

        /* ---- the GDI calls on the context ------------------------ */
        /* A font (or another object when lf is null) selected. */
        virtual void  OnSelectFont(const LOGFONT* lf) {}
        /* The extent to answer; measured is the layer's own. */
        virtual DWORD OnTextExtent(const LOGFONT* lf, const char* s, int n, DWORD measured) { return measured; }
        /* Text put on the page; paint draws it. */
        virtual void  OnTextOut(int x, int y, const char* s, int n, const LOGFONT* lf, PaintStep paint);
        /* Other drawing (fills, lines). */
        virtual void  OnPaint(PaintStep paint) { Draw(std::move(paint)); }
        virtual void  OnDeleteDC() {}

        /* ---- escapes ---------------------------------------------- */
        int Escape(HDC hdc, int nEscape, int cbInput, LPCSTR lpInData, void* lpOutData);

        /* Set from SETABORTPROC until the context is deleted: a job runs. */
        bool HasAbortProc() const { return abortProc != nullptr; }

    protected:
        /* The document's start: whether output can go where it must. */
        virtual bool Open(const QString& jobName) = 0;
        /* Lays the pages onto the output and sends them (ENDDOC). */
        virtual bool Send(const std::vector<std::vector<PaintStep>>& pages, const QString& jobName) = 0;
        /* Each escape as it ends (recording devices note it). */
        virtual void OnEscape(int nEscape, const std::string& input, int result) {}
        /* Before the work of an escape (recording devices run their
           test's hook here). */
        virtual void BeforeEscape(int nEscape) {}
        /* An escape the job escapes do not cover; 0: not known. */
        virtual int OtherEscape(int nEscape, int cbInput, LPCSTR lpInData, void* lpOutData) { return 0; }

        void Draw(PaintStep step);

    private:
        int  Run(HDC hdc, int nEscape, int cbInput, LPCSTR lpInData, void* lpOutData);
        bool CallAbortProc(HDC hdc);
        void Abandon();

        ABORTPROCFN abortProc = nullptr;
        bool        docOpen   = false;
        QString     jobName;
        std::vector<std::vector<PaintStep>> pages;   /* ended with NEWFRAME */
        std::vector<PaintStep>              current;
    };

    /* A QPrinter behind a device: the CUPS and PDF drivers. */
    std::unique_ptr<PrinterDevice> NewQtPrinterDevice(std::unique_ptr<QPrinter> printer);
    /* The same with the QPrinter made by make at the device's first
       real use (page metrics, a document), so that a device used only
       for its font families sets up nothing of printing. make may
       give null (the printer is gone): the device then has no page
       and opens no document. */
    std::unique_ptr<PrinterDevice> NewLazyQtPrinterDevice(std::function<std::unique_ptr<QPrinter>()> make);

    /* The device of a printer device context; null for other DCs. */
    PrinterDevice* PrinterOf(HDC hdc);

    /* A printer device context that owns the device. */
    HDC NewPrinterDC(std::unique_ptr<PrinterDevice> device);

    /* The Qt font families that can write the program's text, as the
       printer offers them: Latin-capable, foundry duplicates merged,
       names that fit 31 windows-1252 bytes, in Qt's order. */
    QStringList LatinFontFamilies();

    /* The phrase GetPrintFailure answers (empty clears it). */
    void SetPrintFailure(const QString& why);

    /* ---- driver modules (the table is in modules.h) ----------- */
    /* The CUPS queue the desktop takes as its default printer, as a
       device entry; empty when there is none to ask or it has none. */
    std::string DesktopDefaultDevice();

    /* ---- per-printer alignment (printer_align.cpp) --------------- */
    /* A printer that shifts its output is corrected the way a driver
       setting would do it: every page of every job on it is moved by
       the printer's offsets, in hundredths of an inch, positive to
       the right and down on the page as drawn. The offsets are kept
       per printer in $XDG_CONFIG_HOME/quenlo/printers.ini, one
       section per printer name with offset_x and offset_y, and read
       afresh whenever a device is made. GETPRINTINGOFFSET and
       GETPHYSPAGESIZE keep answering the printer's own values. */
    struct PrinterAlignment
    {
        int x = 0, y = 0;   /* hundredths of an inch */
    };

    /* The widest offset the Alignment page offers, either way. */
    constexpr int MaxAlignmentOffset = 200;

    /* The name the offsets are kept under: the CUPS queue's name, or
       "PDF file" for the PDF printer (whatever its output file). */
    QString AlignmentKey(const QPrinter& printer);

    QString PrinterAlignmentPath();
    /* No entry (or no file): no offset. Values beyond
       MaxAlignmentOffset are brought within it. */
    PrinterAlignment ReadPrinterAlignment(const QString& key);
    /* Keeps the other printers' sections and any comments; both
       offsets 0 removes the printer's entry. */
    bool WritePrinterAlignment(const QString& key, PrinterAlignment a);

    /* A device for a job with these offsets instead of the stored ones. */
    std::unique_ptr<PrinterDevice> NewQtPrinterDevice(std::unique_ptr<QPrinter> printer, PrinterAlignment a);

    /* A printer for the alignment test page on the printer key names,
       with paper and orientation (and, for the PDF printer, the
       resolution) of like; the PDF printer writes to pdfFile. */
    std::unique_ptr<QPrinter> AlignmentTestPrinter(const QString& key, const QPrinter& like, const QString& pdfFile);

    /* Adds the "Alignment" page to a Print dialog before it is shown;
       SaveAlignmentPage, once it is accepted, keeps its offsets for
       the printer chosen. */
    void AddAlignmentPage(QPrintDialog* dialog);
    /* The printer the open dialog's list shows (its AlignmentKey: a
       CUPS queue by its name, else the PDF printer), and the offsets
       its Alignment page holds now; false when it has no such page. */
    QString ChosenPrinterKey(QPrintDialog* dialog);
    bool AlignmentPageValues(QPrintDialog* dialog, PrinterAlignment* a);
    void SaveAlignmentPage(QPrintDialog* dialog, const QString& key);

    /* Prints the alignment test page (rulers along the edges in
       tenths of an inch, a cross one inch from each corner). */
    bool PrintAlignmentTestPage(std::unique_ptr<QPrinter> printer, PrinterAlignment a);

    /* ---- the Print dialog's preview (printer_preview.cpp) -------- */
    /* What the program drew on a preview device context. Lines are in
       the device's coordinates (the printable area's corner at 0, 0),
       as the program gave them; the boxes are on the paper (its
       corner at 0, 0), the too-long ones where the line would have
       been printed, alignment included. */
    struct PreviewLine
    {
        int     x = 0, y = 0;       /* TextOut's reference point */
        QString text;
        int     height = 0;         /* the font's cell, lfHeight */
        int     escapement = 0;     /* tenths of a degree */
        int     width = 0;          /* as measured last for this text */
    };

    struct PreviewBox
    {
        int   row = 0, column = 0, line = 0, position = 0;
        QRect rect;
    };

    struct PreviewPage
    {
        QString printer;            /* the printer's name as the dialog shows it */
        QString paperName;
        bool    landscape = false;
        int     resolution = 0;     /* device units per inch */
        QSize   paper;              /* device units */
        QRect   printable;          /* on the paper */
        PrinterAlignment alignment; /* hundredths of an inch */
        QPoint  shift;              /* the alignment in device units */
        int     answer = 0;         /* the program's: lines that cannot fit */
        std::vector<PreviewLine> lines;
        std::vector<PreviewBox>  outlines;
        std::vector<PreviewBox>  tooLong;
        QStringList              notes;
        std::vector<PaintStep>   steps;
    };

    /* Runs the program's preview procedure on a preview device made
       for printer (its paper, orientation, printable area and
       resolution) moved by a; null when no preview is set. The
       printer is only measured: nothing is ever sent to it. */
    std::shared_ptr<PreviewPage> ComposePreview(const QPrinter& printer, const QString& name, PrinterAlignment a);

    /* The page as an image, scale pixels per device unit: white
       paper, the text as it will print, and with outlines the
       printable area, the labels' outlines and the lines that cannot
       fit. */
    QImage RenderPreview(const PreviewPage& page, double scale, bool outlines);

    /* Adds the "Preview" button to a Print dialog before it is shown,
       when the program has set a page to preview. */
    void AddPreviewButton(QPrintDialog* dialog);

    /* The page of the preview window while it is open, else null. */
    const PreviewPage* OpenPreviewPage();
}
