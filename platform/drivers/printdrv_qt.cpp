/*-----------------------------------------------------------------
   printdrv_qt.cpp -- the product's printer drivers: "CUPS" (every
                      CUPS queue, the device name being the queue's)
                      and "PDF" (the port names the output file)

   Both offer "EXTDEVICEMODE". A CUPS queue's device is made on a
   QPrinter, a PDF file's on a QPdfWriter with the metrics a QPrinter
   in PDF form would have: a QPrinter asks CUPS for the default
   printer as it is made, and a PDF job asks CUPS nothing (only the
   Print dialog, which is Qt's, lists CUPS's queues). Each driver
   keeps its current settings per device and port for the run of
   the program: orientation, paper and resolution. A device made
   for a job runs at QPrinter's high resolution, 1200 units per inch
   for a CUPS queue and a PDF file alike, whatever the printer's
   hardware, unless the settings ask for another print quality (one
   beyond 16-bit coordinates on a Legal page is halved until it
   fits). Its page margins are the printer's minimum margins (none
   for a PDF file): the printable area's offset is then the real
   unprintable margin of the paper.

   When the profile names no default printer, the desktop's is the
   CUPS queue that PRINTER names, else the CUPS default destination;
   with no CUPS server to ask, CUPS is not asked at all and the PDF
   printer is the default. Every question to CUPS waits for the
   layer's own request to the print server (printer_server.cpp): a
   server that does not answer is not asked, no queue is found there,
   and the Print dialog offers the PDF printer alone, saying why.
  -----------------------------------------------------------------*/
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "convert.h"
#include "layer.h"
#include "printer.h"

namespace layer
{
    enum class DriverKind { Cups, Pdf };

    /* A relative port is a file in the user's documents folder (the
       home folder when there is none); "~/" is the home folder. */
    static QString PdfPath(const char* port)
    {
        QString p = QString::fromLocal8Bit(port);
        if (p.startsWith(QLatin1String("~/")))
            return QDir::home().filePath(p.mid(2));
        if (QDir::isAbsolutePath(p))
            return p;
        QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (dir.isEmpty() || !QDir(dir).exists())
            dir = QDir::homePath();
        return QDir(dir).filePath(p);
    }

    /* ---- settings ------------------------------------------------- */
    using SettingsKey = std::tuple<DriverKind, std::string, std::string>;

    static std::map<SettingsKey, DEVMODE>& Stored()
    {
        static std::map<SettingsKey, DEVMODE> stored;
        return stored;
    }

    static void SetDeviceName(DEVMODE* dm, const char* device)
    {
        std::memset(dm->dmDeviceName, 0, sizeof dm->dmDeviceName);
        std::strncpy(dm->dmDeviceName, device ? device : "", sizeof dm->dmDeviceName - 1);
    }

    static void FillFrom(DEVMODE* dm, const QPageLayout& layout, int resolution)
    {
        QPageSize size = layout.pageSize();
        QSizeF mm = size.size(QPageSize::Millimeter);
        int id = size.id() == QPageSize::Custom ? 0 : size.windowsId();
        dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH
                     | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION;
        dm->dmOrientation = layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        dm->dmPaperSize = static_cast<short>(id > 0 && id < DMPAPER_USER ? id : DMPAPER_USER);
        dm->dmPaperLength = static_cast<short>(std::lround(mm.height() * 10));
        dm->dmPaperWidth = static_cast<short>(std::lround(mm.width() * 10));
        dm->dmCopies = 1;
        dm->dmPrintQuality = static_cast<short>(resolution);
        dm->dmYResolution = static_cast<short>(resolution);
    }

    static void FillFrom(DEVMODE* dm, const QPrinter& p)
    {
        FillFrom(dm, p.pageLayout(), p.resolution());
    }

    static DEVMODE Blank(const char* device)
    {
        DEVMODE dm{};
        SetDeviceName(&dm, device);
        dm.dmSpecVersion = DM_SPECVERSION;
        dm.dmSize = sizeof(DEVMODE);
        return dm;
    }

    /* A size of the user's own: DMPAPER_USER with its width and
       length (0.1 mm) */
    static bool IsUserSize(const DEVMODE& dm)
    {
        return dm.dmPaperSize == DMPAPER_USER && dm.dmPaperWidth > 0 && dm.dmPaperLength > 0;
    }

    /* The paper the settings name: a size Qt knows by its code, or the
       user's own size; an invalid size for neither. */
    static QPageSize PaperOf(const DEVMODE& dm)
    {
        if (IsUserSize(dm))
            return QPageSize(QSizeF(dm.dmPaperWidth / 10.0, dm.dmPaperLength / 10.0), QPageSize::Millimeter,
                             QString(), QPageSize::ExactMatch);
        QPageSize::PageSizeId id = QPageSize::id(static_cast<int>(dm.dmPaperSize));
        return id != QPageSize::Custom ? QPageSize(id) : QPageSize();
    }

    /* The fields of in that its dmFields names, where they make sense:
       a paper Qt knows by its code, or a size of the user's own with
       both its width and length, which are kept as they were given. */
    static void Merge(DEVMODE* dm, const DEVMODE& in)
    {
        if ((in.dmFields & DM_ORIENTATION) && (in.dmOrientation == DMORIENT_PORTRAIT || in.dmOrientation == DMORIENT_LANDSCAPE))
            dm->dmOrientation = in.dmOrientation;
        if ((in.dmFields & DM_PAPERSIZE) && in.dmPaperSize == DMPAPER_USER)
        {
            if ((in.dmFields & DM_PAPERWIDTH) && (in.dmFields & DM_PAPERLENGTH) && IsUserSize(in))
            {
                dm->dmPaperSize = DMPAPER_USER;
                dm->dmPaperWidth = in.dmPaperWidth;
                dm->dmPaperLength = in.dmPaperLength;
            }
        }
        else if ((in.dmFields & DM_PAPERSIZE) && in.dmPaperSize > 0
                 && QPageSize::id(static_cast<int>(in.dmPaperSize)) != QPageSize::Custom)
        {
            dm->dmPaperSize = in.dmPaperSize;
            QSizeF mm = QPageSize(QPageSize::id(static_cast<int>(in.dmPaperSize))).size(QPageSize::Millimeter);
            dm->dmPaperWidth = static_cast<short>(std::lround(mm.width() * 10));
            dm->dmPaperLength = static_cast<short>(std::lround(mm.height() * 10));
        }
        if ((in.dmFields & DM_PRINTQUALITY) && in.dmPrintQuality > 0)
            dm->dmPrintQuality = in.dmPrintQuality;
        if ((in.dmFields & DM_YRESOLUTION) && in.dmYResolution > 0)
            dm->dmYResolution = in.dmYResolution;
    }

    /* A resolution at which every coordinate of the paper stays within
       16 bits: CappedResolution's, halved again while a paper longer
       than legal (a size of the user's own, up to 500 mm) would pass
       them. */
    static int PaperResolution(int dpi, const QPageSize& paper)
    {
        dpi = CappedResolution(dpi);
        if (paper.isValid())
        {
            const QSizeF in = paper.size(QPageSize::Inch);
            const double longest = std::max(in.width(), in.height());
            while (dpi > 72 && longest * dpi > 32767)
                dpi /= 2;
        }
        return dpi;
    }

    static void UseMinimumMargins(QPrinter* p)
    {
        if (p->outputFormat() == QPrinter::PdfFormat)
            p->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        else
        {
            QPageLayout layout = p->pageLayout();
            p->setPageMargins(layout.minimumMargins(), layout.units());
        }
    }

    /* What every printer of a job gets last: one copy, a resolution
       within 16 bits on its paper, the printer's own margins. */
    static void FinishPrinter(QPrinter* p)
    {
        p->setCopyCount(1);
        p->setFullPage(false);
        int res = PaperResolution(p->resolution(), p->pageLayout().pageSize());
        if (res != p->resolution())
            p->setResolution(res);
        UseMinimumMargins(p);
    }

    /* Whether CUPS may be asked about its queues now: not while its
       server does not answer, which is then the reason the user is
       told. */
    static bool CupsMayBeAsked()
    {
        if (AskPrintServer() != PrintServer::Silent)
            return true;
        SetPrintFailure(PrintServerSilence());
        return false;
    }

    /* ---- the PDF printer's page ---------------------------------- */
    /* The PDF printer's paper before any setting: Letter where the
       locale measures in inches, else A4. */
    static QPageSize PdfDefaultPaper()
    {
        return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                         ? QPageSize::Letter : QPageSize::A4);
    }

    /* QPrinter's high resolution, which a PDF file has unless the
       settings ask for another print quality. */
    constexpr int PdfHighResolution = 1200;

    /* The PDF printer's page and resolution for the settings, as
       MakePrinter sets them on a QPrinter in PDF form: the paper
       (the default one where the settings name neither a paper Qt
       knows nor a size of the user's own) in the orientation, no
       margins, in points. */
    static QPageLayout PdfLayout(const DEVMODE& dm)
    {
        QPageSize paper = PaperOf(dm);
        return QPageLayout(paper.isValid() ? paper : PdfDefaultPaper(),
                           dm.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    }

    static int PdfResolution(const DEVMODE& dm)
    {
        return PaperResolution(dm.dmPrintQuality > 0 ? dm.dmPrintQuality : PdfHighResolution, PaperOf(dm));
    }

    /* A printer for the device, not yet with any settings. */
    static std::unique_ptr<QPrinter> BarePrinter(DriverKind kind, const char* device, const char* port)
    {
        if (kind == DriverKind::Cups)
        {
            if (!CupsMayBeAsked())
                return nullptr;
            QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromLocal8Bit(device));
            if (info.isNull())
                return nullptr;
            return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        }
        /* for the Print dialog and its alignment test page only: a
           QPrinter made for no printer at all still asks CUPS for the
           default one */
        auto p = std::make_unique<QPrinter>(QPrinterInfo(), QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(PdfPath(port));
        p->setPageSize(PdfDefaultPaper());
        return p;
    }

    /* A CUPS queue names its paper its own way ("US Letter" for
       Letter; some list "ANSI A" of the same size first, with a
       printable area of its own): the queue's page size of the same
       key, else one of the same size, so that the queue's printable
       area for that paper applies. */
    static QPageSize PrinterPageSize(const QPrinter& p, const QPageSize& size)
    {
        if (p.outputFormat() == QPrinter::PdfFormat || AskPrintServer() == PrintServer::Silent)
            return size;
        const QList<QPageSize> sizes = QPrinterInfo::printerInfo(p.printerName()).supportedPageSizes();
        for (const QPageSize& ps : sizes)
            if (ps.key() == size.key())
                return ps;
        for (const QPageSize& ps : sizes)
            if (ps.isEquivalentTo(size))
                return ps;
        return size;
    }

    /* Paper and orientation of the settings, on the printer. */
    static void ApplyPaper(QPrinter* p, const DEVMODE& dm)
    {
        /* the orientation first: the printable area of a page size is
           taken for the orientation the page has then */
        p->setPageOrientation(dm.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait);
        QPageSize paper = PaperOf(dm);
        if (paper.isValid())
            p->setPageSize(PrinterPageSize(*p, paper));
    }

    /* The printer's own settings, before any change of this run. */
    static DEVMODE Defaults(DriverKind kind, const char* device, const char* port)
    {
        DEVMODE dm = Blank(device);
        if (kind == DriverKind::Pdf)
        {
            FillFrom(&dm, QPageLayout(PdfDefaultPaper(), QPageLayout::Portrait, QMarginsF()), PdfHighResolution);
            return dm;
        }
        auto p = BarePrinter(kind, device, port);
        if (!p)
            return dm;   /* no such queue (yet): dmPaperSize stays 0 */
        if (kind == DriverKind::Cups)
        {
            QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromLocal8Bit(device));
            if (info.defaultPageSize().isValid())
                p->setPageSize(info.defaultPageSize());
        }
        FillFrom(&dm, *p);
        return dm;
    }

    static DEVMODE Settings(DriverKind kind, const char* device, const char* port)
    {
        SettingsKey key{ kind, device, port };
        auto it = Stored().find(key);
        if (it != Stored().end())
            return it->second;
        DEVMODE dm = Defaults(kind, device, port);
        if (dm.dmPaperSize != 0)
            Stored()[key] = dm;
        return dm;
    }

    static std::unique_ptr<QPrinter> MakePrinter(DriverKind kind, const char* device, const char* port, const DEVMODE& dm)
    {
        auto p = BarePrinter(kind, device, port);
        if (!p)
            return nullptr;
        if (dm.dmPrintQuality > 0)
            p->setResolution(CappedResolution(dm.dmPrintQuality));
        ApplyPaper(p.get(), dm);
        FinishPrinter(p.get());
        return p;
    }

    /* ---- the entry points ------------------------------------------ */
    static int ExtDeviceModeOf(DriverKind kind, LPDEVMODE out, LPCSTR device, LPCSTR port, LPDEVMODE in, WORD mode)
    {
        if (!device || !port)
            return -1;
        if (mode == 0)
            return sizeof(DEVMODE);
        DEVMODE dm = Settings(kind, device, port);
        if (dm.dmPaperSize == 0)
            return -1;   /* the device is not there */
        if ((mode & DM_MODIFY) && in)
            Merge(&dm, *in);
        if (mode & DM_PROMPT)
            return -1;   /* these drivers have no set-up dialog of their own */
        if (mode & DM_COPY)
        {
            if (!out)
                return -1;
            *out = dm;
        }
        if (mode & DM_UPDATE)
            Stored()[SettingsKey{ kind, device, port }] = dm;
        return IDOK;
    }

    static int CupsExtDeviceMode(HWND, HINSTANCE, LPDEVMODE out, LPSTR device, LPSTR port, LPDEVMODE in, LPSTR, WORD mode)
    {
        return ExtDeviceModeOf(DriverKind::Cups, out, device, port, in, mode);
    }

    static int PdfExtDeviceMode(HWND, HINSTANCE, LPDEVMODE out, LPSTR device, LPSTR port, LPDEVMODE in, LPSTR, WORD mode)
    {
        return ExtDeviceModeOf(DriverKind::Pdf, out, device, port, in, mode);
    }

    /* A printer that is not there: the reason the user is told. */
    static void NoSuchPrinter(const char* device)
    {
        if (PrintServerFoundSilent(nullptr))
        {
            SetPrintFailure(PrintServerSilence());
            return;
        }
        QString why = QStringLiteral("there is no printer \"%1\"").arg(QString::fromLocal8Bit(device));
        std::string file = DeviceEntryFile();
        if (!file.empty())
            why += QStringLiteral(" (the printer named in %1)").arg(QString::fromLocal8Bit(file.c_str()));
        SetPrintFailure(why);
    }

    /* The device has the settings current now; a CUPS queue's
       QPrinter is made when the device is first used for printing.
       Only a CUPS queue's presence is asked at once (no queue, no
       device). */
    static std::unique_ptr<PrinterDevice> CreateDevice(DriverKind kind, const char* device, const char* port, const DEVMODE* init)
    {
        if (kind == DriverKind::Cups && (!CupsMayBeAsked() || QPrinterInfo::printerInfo(QString::fromLocal8Bit(device)).isNull()))
        {
            NoSuchPrinter(device);
            return nullptr;
        }
        auto it = Stored().find(SettingsKey{ kind, device, port });
        std::optional<DEVMODE> current;
        if (it != Stored().end())
            current = it->second;
        std::optional<DEVMODE> in;
        if (init)
            in = *init;
        if (kind == DriverKind::Pdf)
        {
            DEVMODE dm = current ? *current : Defaults(kind, device, port);
            if (in)
                Merge(&dm, *in);
            return NewPdfFileDevice(PdfPath(port), PdfResolution(dm), PdfLayout(dm));
        }
        std::string dev = device, out = port;
        return NewLazyQtPrinterDevice([kind, dev, out, current, in]() -> std::unique_ptr<QPrinter> {
            /* settings not yet changed in this run are the printer's
               own, whenever they are read */
            DEVMODE dm = current ? *current : Defaults(kind, dev.c_str(), out.c_str());
            if (dm.dmPaperSize == 0)
                return nullptr;
            if (in)
                Merge(&dm, *in);
            auto printer = MakePrinter(kind, dev.c_str(), out.c_str(), dm);
            if (!printer)
                NoSuchPrinter(dev.c_str());
            return printer;
        });
    }

    /* Notes whether the Print dialog's Properties were shown. */
    class PropertiesWatch : public QObject
    {
    public:
        bool shown = false;

    protected:
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show && o->isWidgetType()
                && std::strcmp(o->metaObject()->className(), "QPrintPropertiesDialog") == 0)
                shown = true;
            return false;
        }
    };

    /* Qt's Print dialog picks the CUPS default destination for itself
       when it opens: the printer the profile names is chosen again
       once the dialog shows, the PDF printer with its output file. */
    class OpenOnPrinter : public QObject
    {
    public:
        OpenOnPrinter(DriverKind kind, QString device, QString file)
            : kind(kind), device(std::move(device)), file(std::move(file)) {}

    protected:
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() != QEvent::Show || done)
                return false;
            auto dialog = qobject_cast<QPrintDialog*>(o);
            auto printers = dialog ? dialog->findChild<QComboBox*>(QStringLiteral("printers")) : nullptr;
            if (!printers)
                return false;
            done = true;
            int k = kind == DriverKind::Pdf ? printers->count() - 1 : printers->findText(device);
            if (k >= 0)
                printers->setCurrentIndex(k);
            if (kind == DriverKind::Pdf)
                if (auto name = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
                    name->setText(file);
            return false;
        }

    private:
        DriverKind kind;
        QString    device, file;
        bool       done = false;
    };

    /* Whether Qt has built its Printer Properties dialog for this
       Print dialog: its Properties button, or its own accept, does. */
    bool HasPrinterProperties(const QPrintDialog* dialog)
    {
        const QList<QDialog*> dialogs = dialog->findChildren<QDialog*>();
        for (const QDialog* d : dialogs)
            if (std::strcmp(d->metaObject()->className(), "QPrintPropertiesDialog") == 0)
                return true;
        return false;
    }

    /* A part of Qt's Print dialog, by its object name. */
    template <typename W>
    static W* Part(const QPrintDialog* dialog, const char* name)
    {
        return dialog->findChild<W*>(QLatin1String(name));
    }

    /* Qt's Print dialog answered for the PDF printer: its answers set
       on its printer as Qt's own accept sets them, but without the
       Printer Properties dialog Qt builds there to set the printer up
       (its widgets are most of what accepting costs). For a PDF file
       that dialog, never opened, only puts back the page layout the
       printer already has (in the locale's units) and sets CUPS job
       options, which a PDF file has no use for; the driver sets
       paper, margins and copies afterwards anyway. False, and nothing
       set, wherever this does not apply: a CUPS queue chosen, the
       Properties built (the user opened them), a list of pages typed
       (Qt checks it), or a part of the dialog not there. */
    static bool SetUpPdfPrinter(QPrintDialog* dialog)
    {
        auto printers = Part<QComboBox>(dialog, "printers");
        auto file = Part<QLineEdit>(dialog, "filename");
        if (!printers || !file || !dialog->testOption(QAbstractPrintDialog::PrintToFile)
            || printers->count() == 0 || printers->currentIndex() != printers->count() - 1
            || HasPrinterProperties(dialog))
            return false;
        auto all = Part<QRadioButton>(dialog, "printAll"), range = Part<QRadioButton>(dialog, "printRange"),
             selection = Part<QRadioButton>(dialog, "printSelection"), current = Part<QRadioButton>(dialog, "printCurrentPage"),
             color = Part<QRadioButton>(dialog, "color"), noDuplex = Part<QRadioButton>(dialog, "noDuplex"),
             duplexLong = Part<QRadioButton>(dialog, "duplexLong"), pages = Part<QRadioButton>(dialog, "pagesRadioButton");
        auto duplex = Part<QGroupBox>(dialog, "duplex");
        auto from = Part<QSpinBox>(dialog, "from"), to = Part<QSpinBox>(dialog, "to"), copies = Part<QSpinBox>(dialog, "copies");
        auto collate = Part<QCheckBox>(dialog, "collate"), reverse = Part<QCheckBox>(dialog, "reverse");
        if (!all || !range || !selection || !current || !color || !noDuplex || !duplexLong || !duplex
            || !from || !to || !copies || !collate || !reverse || (pages && pages->isChecked()))
            return false;

        QPrinter* p = dialog->printer();
        p->setPrinterName(QString());
        p->setOutputFormat(QPrinter::PdfFormat);
        /* a relative name is in the home folder, as Qt's dialog has it */
        QString path = file->text();
        if (QDir::isRelativePath(path))
            path = QDir::homePath() + QDir::separator() + path;
        p->setOutputFileName(path);
        /* Qt's page set-up takes a layout kept in points into the
           locale's units, and sets it back */
        QPageLayout layout = p->pageLayout();
        if (layout.units() == QPageLayout::Point)
        {
            layout.setUnits(QLocale().measurementSystem() == QLocale::MetricSystem ? QPageLayout::Millimeter
                                                                                   : QPageLayout::Inch);
            p->setPageLayout(layout);
        }
        if (duplex->isEnabled())
            p->setDuplex(noDuplex->isChecked() ? QPrinter::DuplexNone
                         : duplexLong->isChecked() ? QPrinter::DuplexLongSide : QPrinter::DuplexShortSide);
        p->setColorMode(color->isChecked() ? QPrinter::Color : QPrinter::GrayScale);
        p->setPageOrder(reverse->isChecked() ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        auto whole = [p](QPrinter::PrintRange r) {
            p->setPrintRange(r);
            p->setPageRanges(QPageRanges());
        };
        if (all->isChecked())
            whole(QPrinter::AllPages);
        else if (selection->isChecked())
            whole(QPrinter::Selection);
        else if (current->isChecked())
            whole(QPrinter::CurrentPage);
        else if (range->isChecked())
        {
            if (dialog->testOption(QAbstractPrintDialog::PrintPageRange))
            {
                p->setPrintRange(QPrinter::PageRange);
                p->setFromTo(from->value(), std::max(from->value(), to->value()));
            }
            else
                whole(QPrinter::AllPages);   /* Qt hands such a range to CUPS: nothing for a PDF file */
        }
        p->setCopyCount(copies->value());
        p->setCollateCopies(collate->isChecked());
        return true;
    }

    void AcceptPrintDialog(QPrintDialog* dialog)
    {
        if (SetUpPdfPrinter(dialog))
            dialog->QDialog::accept();
        else
            dialog->QPrintDialog::accept();
    }

    /* Qt's Print dialog completes the output file's name from a file
       system model, and deleting that model waits for the model's own
       thread to end: about a third of a millisecond, and on a busy
       machine now and then as long as the thread takes to be given a
       processor again (15 ms and more). Once the dialog is answered
       nothing is completed any more, so the model goes to the dialog's
       owner and is deleted when the event loop next runs, after the
       job, instead of with the dialog, before it. A dialog without an
       owner keeps it. */
    static void ReleaseFileNameModels(QPrintDialog* dialog)
    {
        QWidget* owner = dialog->parentWidget();
        if (!owner)
            return;
        const QList<QFileSystemModel*> models = dialog->findChildren<QFileSystemModel*>();
        for (QFileSystemModel* m : models)
        {
            m->setParent(owner);
            m->deleteLater();
        }
    }

    /* Whether the dialog has the PDF printer chosen with an output
       path that names something there other than a regular file (a
       folder, a FIFO, a device, a link to nothing). */
    static bool PdfTargetIsNoRegularFile(QPrintDialog* dialog)
    {
        auto printers = Part<QComboBox>(dialog, "printers");
        auto file = Part<QLineEdit>(dialog, "filename");
        if (!printers || !file || printers->count() == 0 || printers->currentIndex() != printers->count() - 1
            || file->text().isEmpty())
            return false;
        QString path = file->text();
        if (QDir::isRelativePath(path))
            path = QDir::homePath() + QDir::separator() + path;
        QByteArray name = QFile::encodeName(path);
        struct stat st;
        if (lstat(name.constData(), &st) != 0)
            return false;
        return stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode);
    }

    /* Qt's dialog opens the output file for writing before it accepts,
       to see that it can be written: a FIFO holds that open (and the
       program) for good, and a device or a folder only gets Qt's own
       questions. Such a path goes to the job without Qt's look, and
       the job refuses it before anything is written, saying what it
       is. Every other answer takes Qt's checks as before. */
    static void LeaveOddTargetsToTheJob(QPrintDialog* dialog)
    {
        auto buttons = dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
        if (!buttons || dialog->metaObject()->indexOfSlot("_q_checkFields()") < 0)
            return;
        QObject::disconnect(buttons, &QDialogButtonBox::accepted, dialog, nullptr);
        QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog] {
            if (PdfTargetIsNoRegularFile(dialog))
                dialog->accept();
            else
                QMetaObject::invokeMethod(dialog, "_q_checkFields");
        });
    }

    /* Qt's Print dialog, accepted as AcceptPrintDialog does. */
    class PrintDialog : public QPrintDialog
    {
    public:
        PrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent)
        {
            LeaveOddTargetsToTheJob(this);
        }

        void accept() override { AcceptPrintDialog(this); }
    };

    /* Qt's Print dialog, opening on the device with the settings of
       dm. The PDF printer ("Print to File (PDF)") is always offered
       besides the CUPS queues; the page range is not (one page), and
       whatever copy count the user sets, one copy is made. Qt asks
       CUPS for its queues as the dialog is built: with a print server
       that does not answer (the CUPS library is then kept away from
       it, and Qt finds no queue) the dialog opens on the PDF printer,
       the default one's file for a queue, saying why. */
    static std::unique_ptr<PrinterDevice> ShowPrintDialog(DriverKind kind, HWND owner, const char* device,
                                                          const char* port, DEVMODE* dm, DWORD flags)
    {
        bool silent = AskPrintServer() == PrintServer::Silent;
        if (silent && kind == DriverKind::Cups)
        {
            kind = DriverKind::Pdf;
            device = "PDF file";
            port = "labels.pdf";
        }
        DEVMODE s = Settings(kind, device, port);
        if (dm && dm->dmSize >= sizeof(DEVMODE))
            Merge(&s, *dm);
        auto printer = MakePrinter(kind, device, port, s);
        if (!printer)
        {
            NoSuchPrinter(device);
            return nullptr;
        }

        QWidget* parent = nullptr;
        if (Window* w = Win(TopLevelOf(owner)))
            parent = w->widget;
        PrintDialog dialog(printer.get(), parent);
        QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile
                                                         | QAbstractPrintDialog::PrintShowPageSize;
        if (!(flags & PD_NOPAGENUMS))
            options |= QAbstractPrintDialog::PrintPageRange;
        if (flags & PD_COLLATE)
        {
            options |= QAbstractPrintDialog::PrintCollateCopies;
            printer->setCollateCopies(true);
        }
        dialog.setOptions(options);
        AddAlignmentPage(&dialog);
        AddPreviewButton(&dialog);
        if (silent)
            AddPrintServerNote(&dialog);
        OpenOnPrinter choose(kind, QString::fromLocal8Bit(device), printer->outputFileName());
        dialog.installEventFilter(&choose);
        PropertiesWatch watch;
        qApp->installEventFilter(&watch);
        int answer = dialog.exec();
        qApp->removeEventFilter(&watch);
        if (answer != QDialog::Accepted)
            return nullptr;

        /* Qt's dialog (6.4) sets the queue's default paper on the
           printer when it is accepted, unless the user chose a paper
           in its Properties: the paper asked for stays then. */
        if (!watch.shown)
            ApplyPaper(printer.get(), s);
        FinishPrinter(printer.get());
        /* kept before the device is made: the device reads them */
        SaveAlignmentPage(&dialog, AlignmentKey(*printer));
        ReleaseFileNameModels(&dialog);
        if (dm && dm->dmSize >= sizeof(DEVMODE))
        {
            FillFrom(dm, *printer);
            QByteArray name = ToAnsi(printer->outputFormat() == QPrinter::PdfFormat
                                     ? QString::fromLatin1("PDF file") : printer->printerName());
            SetDeviceName(dm, name.constData());
        }
        return NewQtPrinterDevice(std::move(printer));
    }

    std::unique_ptr<QPrinter> AlignmentTestPrinter(const QString& key, const QPrinter& like, const QString& pdfFile)
    {
        bool pdf = key == QLatin1String("PDF file");
        QByteArray name = key.toLocal8Bit();
        QByteArray file = pdfFile.toLocal8Bit();
        auto p = BarePrinter(pdf ? DriverKind::Pdf : DriverKind::Cups, name.constData(), file.constData());
        if (!p)
            return nullptr;
        if (pdf)
            p->setResolution(CappedResolution(like.resolution()));
        p->setPageOrientation(like.pageLayout().orientation());
        p->setPageSize(PrinterPageSize(*p, like.pageLayout().pageSize()));
        FinishPrinter(p.get());
        return p;
    }

    /* A queue of the CUPS server, or none. */
    static bool IsCupsQueue(const QString& name)
    {
        return !name.isEmpty() && CupsMayBeAsked() && !QPrinterInfo::printerInfo(name).isNull();
    }

    /* Without a server that answers, CUPS knows no queue and no
       default, and asking it would only load its client libraries,
       which take longer than anything else the program does at
       start-up (or wait for good on a server that does not answer). */
    std::string DesktopDefaultDevice()
    {
        if (AskPrintServer() != PrintServer::Answers)
            return {};
        QString queue;
        const char* env = std::getenv("PRINTER");
        if (env && IsCupsQueue(QString::fromLocal8Bit(env)))
            queue = QString::fromLocal8Bit(env);
        else
        {
            /* CUPS itself takes PRINTER as the user's default even when
               it names no queue, and then has none: ask without it */
            std::string saved = env ? env : "";
            if (env)
                unsetenv("PRINTER");
            QString server = QPrinterInfo::defaultPrinterName();
            if (!saved.empty())
                setenv("PRINTER", saved.c_str(), 1);
            if (IsCupsQueue(server))
                queue = server;
        }
        if (!queue.isEmpty())
            return queue.toLocal8Bit().toStdString() + ",CUPS,CUPS:";
        return {};
    }

    /* The product's two drivers, in the module table from the start,
       so that a test's module of the same name replaces them. */
    static const struct BuiltInDrivers
    {
        BuiltInDrivers()
        {
            auto add = [](const char* name, DriverKind kind, decltype(PrinterDriver::extDeviceMode) extDeviceMode) {
                PrinterDriver d;
                d.name = name;
                d.extDeviceMode = extDeviceMode;
                d.createDevice = [kind](const char* device, const char* port, const DEVMODE* init) {
                    return CreateDevice(kind, device, port, init);
                };
                d.printDialog = [kind](HWND owner, const char* device, const char* port, DEVMODE* dm, DWORD flags) {
                    return ShowPrintDialog(kind, owner, device, port, dm, flags);
                };
                RegisterPrinterDriver(d);
            };
            add("CUPS", DriverKind::Cups, CupsExtDeviceMode);
            add("PDF", DriverKind::Pdf, PdfExtDeviceMode);
            SetDefaultDeviceFinder(DesktopDefaultDevice);
        }
    } builtInDrivers;
}
