/*-----------------------------------------------------------------
   printer.h -- the printer drivers' devices on QPrinter, the
                per-printer alignment and the Print dialog's
                preview, shared by the drivers and the test helpers
                (never by the program); the printer device contexts
                they make are in printerdc.h
  -----------------------------------------------------------------*/
#pragma once

#include <QPageLayout>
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
#include "printerdc.h"

class QImage;
class QPainter;
class QPrintDialog;
class QPrinter;

namespace layer
{
    /* A QPrinter behind a device: the CUPS driver's, and the Print
       dialog's printer. */
    std::unique_ptr<PrinterDevice> NewQtPrinterDevice(std::unique_ptr<QPrinter> printer);
    /* The same with the QPrinter made by make at the device's first
       real use (page metrics, a document), so that a device used only
       for its font families sets up nothing of printing. make may
       give null (the printer is gone): the device then has no page
       and opens no document. */
    std::unique_ptr<PrinterDevice> NewLazyQtPrinterDevice(std::function<std::unique_ptr<QPrinter>()> make);

    /* The PDF printer's device, writing file with the page layout at
       resolution units per inch (its metrics are the layout's), with
       the stored alignment of the PDF printer. No QPrinter is made
       for it. A QPrinter in PDF form given to NewQtPrinterDevice
       becomes such a device too (its file, resolution and layout). */
    std::unique_ptr<PrinterDevice> NewPdfFileDevice(const QString& file, int resolution, const QPageLayout& layout);

    /* The paper of a page layout in device units at resolution, from
       the size its paper is defined in (Qt keeps a page's size in
       whole points, where A4's 595.28 x 841.89 is 595 x 842, a tenth
       of a millimetre short across), to the nearest unit; in the
       layout's orientation. Letter and legal, whole points, are the
       same either way. */
    QSize PaperPixels(const QPageLayout& layout, int resolution);

    /* ---- driver modules (the table is in modules.h) ----------- */
    /* The CUPS queue the desktop takes as its default printer, as a
       device entry; empty when there is none to ask or it has none. */
    std::string DesktopDefaultDevice();

    /* ---- the print server (printer_server.cpp) ------------------- */
    /* What the layer's own request to the print server found: nothing
       there (no server, a refusal, a connection dropped without a
       word), an answer, or silence for 3 s. Asked before CUPS is
       asked anything, since CUPS would wait for good; the verdict is
       kept a few seconds. While the server is found silent, the CUPS
       library is pointed at one that refuses at once, so that Qt's
       own questions (its Print dialog asks CUPS as it is built) are
       not left waiting either. */
    enum class PrintServer { None, Answers, Silent };
    PrintServer AskPrintServer();
    /* Whether the last request found the server silent, and then
       the reason the user is told, naming the server. */
    bool    PrintServerFoundSilent(std::string* why);
    QString PrintServerSilence();

    /* A line at the top of the Print dialog saying that the print
       server does not answer and only the PDF printer is offered. */
    void AddPrintServerNote(QPrintDialog* dialog);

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

    /* Accepts Qt's Print dialog the way the drivers' Print dialog is
       accepted: with the PDF printer chosen and its Printer Properties
       never opened, its printer is set up from its answers as Qt's
       accept would, without building those Properties; otherwise by
       Qt's own accept. */
    void AcceptPrintDialog(QPrintDialog* dialog);
    /* Whether Qt has built its Printer Properties dialog for this
       Print dialog (its Properties button, or its own accept, does). */
    bool HasPrinterProperties(const QPrintDialog* dialog);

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
       as the program gave them; the boxes and the labels' edges are
       on the paper (its corner at 0, 0), the too-long ones where the
       line would have been printed, alignment included. */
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

    /* A label's edge, where the sheet's record gives its size */
    struct PreviewLabel
    {
        int   row = 0, column = 0, position = 0;
        int   corner = 0;           /* the rounded corners' radius */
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
        std::vector<PreviewLabel> labels;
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
