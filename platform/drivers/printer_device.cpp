/*-----------------------------------------------------------------
   printer_device.cpp -- the CUPS and PDF drivers' devices: a job's
                         pages laid onto a QPrinter (a CUPS queue) or
                         a QPdfWriter (a PDF file) at ENDDOC, moved by
                         the printer's alignment, and what the output
                         did with them

   Every output that fails is told: a CUPS queue that refuses the
   job (checked before the page is laid out, and CUPS's own answer
   to the job afterwards), a PDF file that cannot be written where
   it is named or could not be written whole.

   A PDF file is written under a temporary name beside it and renamed
   over it only when it is whole, so that no job leaves half a file
   and a failed one leaves the file that was there. Its device asks
   nothing of CUPS: a QPrinter, even one made for no printer, asks
   CUPS for the default printer as it is made, and a CUPS server
   that never answers would hold a PDF job for good.
  -----------------------------------------------------------------*/
#include <QByteArray>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <cups/cups.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "convert.h"
#include "kernel.h"
#include "layer.h"
#include "printer.h"

namespace layer
{
    /* ---- what the output did with the job ------------------------- */
    /* The CUPS library and the many it needs are loaded when a job
       first asks CUPS something, not with the program: a start that
       prints nothing never loads them (Qt's CUPS support loads the
       same library for the job). */
    struct CupsCalls
    {
        cups_dest_t* (*getNamedDest)(http_t*, const char*, const char*);
        const char*  (*getOption)(const char*, int, cups_option_t*);
        void         (*freeDests)(int, cups_dest_t*);
        ipp_status_t (*lastError)();
        const char*  (*lastErrorString)();
    };

    /* The calls, or null where the library cannot be loaded. */
    static const CupsCalls* Cups()
    {
        static const CupsCalls* calls = []() -> const CupsCalls* {
            void* lib = dlopen("libcups.so.2", RTLD_LAZY | RTLD_LOCAL);
            if (!lib)
                return nullptr;
            static CupsCalls c;
            c.getNamedDest    = reinterpret_cast<decltype(c.getNamedDest)>(dlsym(lib, "cupsGetNamedDest"));
            c.getOption       = reinterpret_cast<decltype(c.getOption)>(dlsym(lib, "cupsGetOption"));
            c.freeDests       = reinterpret_cast<decltype(c.freeDests)>(dlsym(lib, "cupsFreeDests"));
            c.lastError       = reinterpret_cast<decltype(c.lastError)>(dlsym(lib, "cupsLastError"));
            c.lastErrorString = reinterpret_cast<decltype(c.lastErrorString)>(dlsym(lib, "cupsLastErrorString"));
            if (!c.getNamedDest || !c.getOption || !c.freeDests || !c.lastError || !c.lastErrorString)
                return nullptr;
            return &c;
        }();
        return calls;
    }

    /* Why CUPS would refuse a job for the queue now, or nothing. */
    static QString CupsRefusal(const QString& queue)
    {
        if (AskPrintServer() == PrintServer::Silent)
            return PrintServerSilence();
        const CupsCalls* cups = Cups();
        if (!cups)
            return QStringLiteral("the CUPS library (libcups.so.2) could not be loaded");
        QByteArray name = queue.toLocal8Bit();
        cups_dest_t* dest = cups->getNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
        if (!dest)
            return QStringLiteral("the printer \"%1\" is not there any more").arg(queue);
        QString why;
        const char* accepting = cups->getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        if (accepting && std::strcmp(accepting, "false") == 0)
            why = QStringLiteral("the printer \"%1\" is not accepting jobs").arg(queue);
        cups->freeDests(1, dest);
        return why;
    }

    /* Lays the pages on a painter begun on the output, each moved by
       shift, and ends the painter; false when a page could not be
       begun or the output not ended. */
    static bool LayPages(QPainter* painter, const std::vector<std::vector<PaintStep>>& pages, QPoint shift,
                         const std::function<bool()>& newPage)
    {
        bool ok = true;
        for (size_t k = 0; k < pages.size() && ok; ++k)
        {
            if (k > 0)
                ok = newPage();
            /* the whole page moves, whatever the steps do with the
               painter between save and restore */
            painter->resetTransform();
            painter->translate(shift);
            for (const PaintStep& step : pages[k])
                step(painter);
        }
        return painter->end() && ok;
    }

    /* The shift of a printer's alignment in whole device units. */
    static QPoint ShiftOf(PrinterAlignment a, int res)
    {
        return QPoint(static_cast<int>(std::lround(a.x * static_cast<double>(res) / 100)),
                      static_cast<int>(std::lround(a.y * static_cast<double>(res) / 100)));
    }

    QSize PaperPixels(const QPageLayout& layout, int resolution)
    {
        /* a printer's own name for a standard paper (a CUPS queue's
           "A4", its size in whole points) is the standard's size */
        const QPageSize own = layout.pageSize();
        const QPageSize size = own.id() != QPageSize::Custom ? QPageSize(own.id()) : own;
        const QSizeF d = size.definitionSize();
        double perUnit = 0;
        switch (size.definitionUnits())
        {
        case QPageSize::Millimeter: perUnit = resolution / 25.4; break;
        case QPageSize::Point:      perUnit = resolution / 72.0; break;
        case QPageSize::Inch:       perUnit = resolution; break;
        default: break;
        }
        if (!(perUnit > 0) || d.isEmpty())
            return layout.fullRectPixels(resolution).size();
        QSize px(static_cast<int>(std::lround(d.width() * perUnit)), static_cast<int>(std::lround(d.height() * perUnit)));
        return layout.orientation() == QPageLayout::Landscape ? px.transposed() : px;
    }

    /* ---- the PDF file --------------------------------------------- */
    /* What the file a PDF job names is, when it is no regular file. */
    static QString KindOf(mode_t mode)
    {
        if (S_ISDIR(mode))
            return QStringLiteral("a folder");
        if (S_ISFIFO(mode))
            return QStringLiteral("a FIFO (named pipe)");
        if (S_ISCHR(mode))
            return QStringLiteral("a character device");
        if (S_ISBLK(mode))
            return QStringLiteral("a block device");
        if (S_ISSOCK(mode))
            return QStringLiteral("a socket");
        return QStringLiteral("something else");
    }

    /* Where a PDF job writes, found as the label sets' writer finds
       it: a symbolic link is written through to the file it names, in
       that file's folder; a file that is replaced keeps its mode (a
       new one is 0666 less the umask); only a regular file the user
       may write, in a folder the user may write, is replaced. False,
       with the reason told, when the job cannot write there; nothing
       is written to find out. */
    struct PdfTarget
    {
        std::string path;   /* the file that is replaced or made */
        mode_t      mode = 0;
    };

    static bool FindPdfTarget(const QString& file, PdfTarget* t)
    {
        QByteArray named = QFile::encodeName(file);
        t->path = named.toStdString();
        mode_t mask = umask(0);
        umask(mask);
        t->mode = 0666 & ~mask;
        auto refuse = [&](const QString& why) {
            SetPrintFailure(why);
            return false;
        };
        if (file.isEmpty())
            return refuse(QStringLiteral("no PDF file is named"));

        struct stat st;
        if (lstat(named.constData(), &st) != 0)
        {
            if (errno == ENOENT)
                return true;   /* a new file: CreateBeside tells whether its folder takes it */
            return refuse(QStringLiteral("the file %1 cannot be written").arg(file));
        }
        if (S_ISLNK(st.st_mode))
        {
            char real[PATH_MAX];
            if (realpath(named.constData(), real) == nullptr || stat(real, &st) != 0)
                return refuse(QStringLiteral("the file %1 is a symbolic link to nothing").arg(file));
            t->path = real;
        }
        if (!S_ISREG(st.st_mode))
            return refuse(QStringLiteral("the file %1 is %2, not a regular file").arg(file, KindOf(st.st_mode)));
        if (access(t->path.c_str(), W_OK) != 0)
            return refuse(QStringLiteral("the file %1 cannot be written").arg(file));
        std::string folder = t->path.substr(0, t->path.find_last_of('/') + 1);
        if (access(folder.empty() ? "." : folder.c_str(), W_OK) != 0)
            return refuse(QStringLiteral("the file %1 cannot be replaced: its folder cannot be written").arg(file));
        t->mode = st.st_mode & 07777;
        return true;
    }

    /* A PDF file is whole when it ends with its end-of-file marker (a
       full disk cuts it short, or leaves it empty). Read on the
       descriptor the job wrote, never by the name again. */
    static bool PdfComplete(int fd)
    {
        struct stat st;
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 8)
            return false;
        char tail[64];
        off_t from = std::max<off_t>(0, st.st_size - static_cast<off_t>(sizeof tail));
        ssize_t got;
        do
            got = pread(fd, tail, sizeof tail, from);
        while (got < 0 && errno == EINTR);
        return got > 0 && QByteArray::fromRawData(tail, static_cast<int>(got)).contains("%%EOF");
    }

    /* The PDF printer's device: its metrics are the page layout's at
       the resolution (the paper as its size is defined), the page
       rectangle the layout's paint rectangle (the PDF printer has no
       margins), as a QPrinter in PDF form has them. */
    class PdfFileDevice : public PrinterDevice
    {
    public:
        PdfFileDevice(QString file, int res, QPageLayout layout, std::optional<PrinterAlignment> a)
            : file(std::move(file)), res(res), layout(std::move(layout)), alignment(a)
        {
        }

        int    Resolution() const override { return res; }
        QSize  PaperSize() const override { return PaperPixels(layout, res); }
        QPoint PrintableOffset() const override { return layout.paintRectPixels(res).topLeft(); }
        QSize  PrintableSize() const override { return layout.paintRectPixels(res).size(); }

        bool SetDocumentInfo(const QString& t, const QString& c) override
        {
            title = t;
            creator = c;
            return true;
        }

    protected:
        /* the file must be one the job can write: told before anything
           is laid out */
        bool Open(const QString&) override
        {
            PdfTarget t;
            return FindPdfTarget(file, &t);
        }

        bool Send(const std::vector<std::vector<PaintStep>>& pages, const QString& name) override
        {
            if (pages.empty())
                return true;
            PdfTarget t;
            if (!FindPdfTarget(file, &t))
                return false;
            std::string tmp;
            int fd = CreateBeside(t.path.c_str(), tmp, 0600);
            if (fd < 0)
            {
                SetPrintFailure(QStringLiteral("the file %1 cannot be written").arg(file));
                return false;
            }
            GuardTempFile(tmp.c_str());

            bool written;
            {
                QFile out;
                written = out.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
                QPdfWriter writer(&out);
                writer.setResolution(res);
                writer.setPageLayout(layout);
                /* the job's name, unless the program gave the file a
                   title of its own */
                writer.setTitle(title.isEmpty() ? name : title);
                if (!creator.isEmpty())
                    writer.setCreator(creator);
                QPainter painter;
                written = written && painter.begin(&writer);
                if (written)
                    written = LayPages(&painter, pages, Shift(), [&writer] { return writer.newPage(); });
                written = written && out.flush() && out.error() == QFileDevice::NoError;
            }
            bool whole = written && PdfComplete(fd);
            bool kept = whole && fchmod(fd, t.mode) == 0;
            kept = close(fd) == 0 && kept;
            kept = kept && rename(tmp.c_str(), t.path.c_str()) == 0;
            if (!kept)
                unlink(tmp.c_str());
            ReleaseTempFile();
            if (!kept)
            {
                SetPrintFailure(whole ? QStringLiteral("the file %1 cannot be written").arg(file)
                                      : QStringLiteral("the file %1 could not be written whole (is the disk full?)").arg(file));
                return false;
            }
            return true;
        }

    private:
        /* The alignment, read at the first job: the stored offsets of
           the PDF printer unless the device was given its own. */
        QPoint Shift()
        {
            if (!alignment)
                alignment = ReadPrinterAlignment(QString::fromLatin1("PDF file"));   /* AlignmentKey's */
            return ShiftOf(*alignment, res);
        }

        QString                         file;
        int                             res;
        QPageLayout                     layout;
        std::optional<PrinterAlignment> alignment;
        QString                         title, creator;
    };

    std::unique_ptr<PrinterDevice> NewPdfFileDevice(const QString& file, int resolution, const QPageLayout& layout)
    {
        return std::make_unique<PdfFileDevice>(file, resolution, layout, std::nullopt);
    }

    /* A QPrinter in PDF form (the Print dialog's PDF printer) gives its
       file, resolution and page layout to the PDF file's device. */
    static std::unique_ptr<PrinterDevice> PdfDeviceLike(const QPrinter& p, std::optional<PrinterAlignment> a)
    {
        QPageLayout layout = p.pageLayout();
        layout.setMode(p.fullPage() ? QPageLayout::FullPageMode : QPageLayout::StandardMode);
        return std::make_unique<PdfFileDevice>(p.outputFileName(), p.resolution(), layout, a);
    }

    /* ---- the QPrinter device: a CUPS queue ------------------------ */
    /* The QPrinter is made at its first real use: the page metrics,
       the start or the end of a document. A device made only to list
       the printer's fonts (the program does so once at start-up) never
       sets up the print support at all. */
    class QtPrinterDevice : public PrinterDevice
    {
    public:
        /* The printer's alignment becomes a shift of the page origin in
           whole device units, fixed for the device's life: a job is
           laid out in the units of the printer it was made for. Without
           offsets given, the stored ones of the printer apply. */
        QtPrinterDevice(std::function<std::unique_ptr<QPrinter>()> make, std::optional<PrinterAlignment> a)
            : make(std::move(make)), alignment(a)
        {
        }

        int Resolution() const override { return Printer() ? printer->resolution() : 0; }

        QSize PaperSize() const override
        {
            return Printer() ? PaperPixels(printer->pageLayout(), printer->resolution()) : QSize();
        }

        QPoint PrintableOffset() const override
        {
            return Printer() ? printer->pageRect(QPrinter::DevicePixel).toRect().topLeft() : QPoint();
        }

        QSize PrintableSize() const override
        {
            return Printer() ? printer->pageRect(QPrinter::DevicePixel).toRect().size() : QSize();
        }

    protected:
        bool Open(const QString& name) override
        {
            return Printer() && printer->isValid();
        }

        bool Send(const std::vector<std::vector<PaintStep>>& pages, const QString& name) override
        {
            if (pages.empty())
                return true;
            if (!Printer())
                return false;
            QString why = CupsRefusal(printer->printerName());
            if (!why.isEmpty())
            {
                SetPrintFailure(why);
                return false;
            }
            printer->setDocName(name);
            QPainter painter;
            if (!painter.begin(printer.get()))
            {
                SetPrintFailure(QStringLiteral("the job could not be made for the printer \"%1\"").arg(printer->printerName()));
                return false;
            }
            bool ok = LayPages(&painter, pages, shift, [this] { return printer->newPage(); });

            /* the job was handed to CUPS last thing in end(): its answer
               is CUPS's last status */
            const CupsCalls* cups = Cups();
            if (cups && cups->lastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
            {
                SetPrintFailure(QStringLiteral("the printer \"%1\" refused the job (%2)")
                                .arg(printer->printerName(), QString::fromLocal8Bit(cups->lastErrorString())));
                return false;
            }
            return ok;
        }

    private:
        /* The printer, made on the first call; null when it cannot be
           made (a queue gone since). */
        QPrinter* Printer() const
        {
            if (make)
            {
                printer = make();
                make = nullptr;
                if (printer)
                {
                    PrinterAlignment a = alignment ? *alignment : ReadPrinterAlignment(AlignmentKey(*printer));
                    shift = ShiftOf(a, printer->resolution());
                }
            }
            return printer.get();
        }

        mutable std::function<std::unique_ptr<QPrinter>()> make;
        std::optional<PrinterAlignment>                    alignment;
        mutable std::unique_ptr<QPrinter>                  printer;
        mutable QPoint                                     shift;   /* device units */
    };

    std::unique_ptr<PrinterDevice> NewQtPrinterDevice(std::unique_ptr<QPrinter> printer, PrinterAlignment a)
    {
        if (!printer)
            return nullptr;
        if (printer->outputFormat() == QPrinter::PdfFormat)
            return PdfDeviceLike(*printer, a);
        auto made = std::make_shared<std::unique_ptr<QPrinter>>(std::move(printer));
        return std::make_unique<QtPrinterDevice>([made] { return std::move(*made); }, a);
    }

    std::unique_ptr<PrinterDevice> NewQtPrinterDevice(std::unique_ptr<QPrinter> printer)
    {
        if (!printer)
            return nullptr;
        if (printer->outputFormat() == QPrinter::PdfFormat)
            return PdfDeviceLike(*printer, std::nullopt);
        auto made = std::make_shared<std::unique_ptr<QPrinter>>(std::move(printer));
        return std::make_unique<QtPrinterDevice>([made] { return std::move(*made); }, std::nullopt);
    }

    std::unique_ptr<PrinterDevice> NewLazyQtPrinterDevice(std::function<std::unique_ptr<QPrinter>()> make)
    {
        if (!make)
            return nullptr;
        return std::make_unique<QtPrinterDevice>(std::move(make), std::nullopt);
    }

}
