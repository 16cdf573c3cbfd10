/*-----------------------------------------------------------------
   printer_device.cpp -- the CUPS and PDF drivers' devices: a job's
                         pages laid onto a QPrinter at ENDDOC, moved
                         by the printer's alignment, and what the
                         output did with them

   Every output that fails is told: a CUPS queue that refuses the
   job (checked before the page is laid out, and CUPS's own answer
   to the job afterwards), a PDF file that could not be written
   whole (a full disk leaves a short file, or none).
  -----------------------------------------------------------------*/
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include <cups/cups.h>
#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <optional>

#include "convert.h"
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

    /* A PDF file is whole when it ends with its end-of-file marker
       (a full disk cuts it short, or leaves it empty). */
    static bool PdfFileComplete(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.size() < 8)
            return false;
        f.seek(std::max<qint64>(0, f.size() - 64));
        return f.read(64).contains("%%EOF");
    }

    /* ---- the QPrinter device ------------------------------------- */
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
            return Printer() ? printer->paperRect(QPrinter::DevicePixel).toRect().size() : QSize();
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
            if (!Printer() || !printer->isValid())
                return false;
            if (printer->outputFormat() == QPrinter::PdfFormat)
            {
                /* the file must be one that can be written */
                QFileInfo file(printer->outputFileName());
                bool writable = !printer->outputFileName().isEmpty() && !file.isDir()
                             && (file.exists() ? file.isWritable() : QFileInfo(file.absolutePath()).isWritable());
                if (!writable)
                {
                    SetPrintFailure(QStringLiteral("the file %1 cannot be written").arg(printer->outputFileName()));
                    return false;
                }
            }
            return true;
        }

        bool Send(const std::vector<std::vector<PaintStep>>& pages, const QString& name) override
        {
            if (pages.empty())
                return true;
            if (!Printer())
                return false;
            bool pdf = printer->outputFormat() == QPrinter::PdfFormat;
            if (!pdf)
            {
                QString why = CupsRefusal(printer->printerName());
                if (!why.isEmpty())
                {
                    SetPrintFailure(why);
                    return false;
                }
            }
            printer->setDocName(name);
            QPainter painter;
            if (!painter.begin(printer.get()))
            {
                SetPrintFailure(pdf ? QStringLiteral("the file %1 cannot be written").arg(printer->outputFileName())
                                    : QStringLiteral("the job could not be made for the printer \"%1\"").arg(printer->printerName()));
                return false;
            }
            bool ok = true;
            for (size_t k = 0; k < pages.size() && ok; ++k)
            {
                if (k > 0)
                    ok = printer->newPage();
                /* the whole page moves, whatever the steps do with
                   the painter between save and restore */
                painter.resetTransform();
                painter.translate(shift);
                for (const PaintStep& step : pages[k])
                    step(&painter);
            }
            ok = painter.end() && ok;

            /* the job was handed to CUPS last thing in end(): its answer
               is CUPS's last status */
            const CupsCalls* cups = pdf ? nullptr : Cups();
            if (cups && cups->lastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
            {
                SetPrintFailure(QStringLiteral("the printer \"%1\" refused the job (%2)")
                                .arg(printer->printerName(), QString::fromLocal8Bit(cups->lastErrorString())));
                return false;
            }
            /* a file cut short is no sheet: it goes, so that no broken
               PDF is left to be printed later */
            if (pdf && !PdfFileComplete(printer->outputFileName()))
            {
                QFile::remove(printer->outputFileName());
                SetPrintFailure(QStringLiteral("the file %1 could not be written whole (is the disk full?)")
                                .arg(printer->outputFileName()));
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
                    int res = printer->resolution();
                    shift = QPoint(static_cast<int>(std::lround(a.x * static_cast<double>(res) / 100)),
                                   static_cast<int>(std::lround(a.y * static_cast<double>(res) / 100)));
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
        auto made = std::make_shared<std::unique_ptr<QPrinter>>(std::move(printer));
        return std::make_unique<QtPrinterDevice>([made] { return std::move(*made); }, a);
    }

    std::unique_ptr<PrinterDevice> NewQtPrinterDevice(std::unique_ptr<QPrinter> printer)
    {
        if (!printer)
            return nullptr;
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
