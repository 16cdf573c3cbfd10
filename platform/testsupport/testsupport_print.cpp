/*-----------------------------------------------------------------
   testsupport_print.cpp -- the test helpers for printing: printer
                            driver modules that record every call,
                            and answering Qt's Print dialog
  -----------------------------------------------------------------*/
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPushButton>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <cstring>
#include <map>
#include <sstream>

#include "convert.h"
#include "layer.h"
#include "printer.h"
#include "testsupport.h"

#include <chrono>

using namespace layer;

namespace
{
    using Log = std::shared_ptr<std::vector<TestPrinterCall>>;

    // One registered test driver: the setup that scripts its answers, the log it shares with the
    // devices made from it and with the test, and settings that outlast a single device. It is
    // found again by the driver's name in capitals.
    struct Recorder
    {
        TestPrinterSetup setup;
        Log              log;
        DEVMODE          current{};   /* the driver's own settings */
    };

    // The map is built at the first call, so no order of static initialisation matters. Its nodes
    // do not move, so a pointer from RecorderOf stays good while other drivers are added, until
    // its own entry is erased.
    std::map<std::string, Recorder>& Recorders()
    {
        static std::map<std::string, Recorder> r;
        return r;
    }

    // A null name counts as the empty string. Keys go in and are looked up in capitals, so
    // "TestDrv" and "TESTDRV" reach the same recorder.
    std::string Upper(const char* s)
    {
        std::string u = s ? s : "";
        // toupper is undefined for a negative value other than EOF, so a char above 127 has to
        // pass through unsigned char first.
        for (char& c : u)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return u;
    }

    // Goes from the module handle to the registered driver, then by its name to the recorder. Null
    // when the handle belongs to no driver or the driver has no recorder here, so callers must
    // test the answer.
    Recorder* RecorderOf(HINSTANCE hDriver)
    {
        const PrinterDriver* d = DriverOfModule(hDriver);
        if (!d)
            return nullptr;
        auto it = Recorders().find(Upper(d->name.c_str()));
        return it == Recorders().end() ? nullptr : &it->second;
    }

    // The driver's entry points, its Print dialog and its devices append to the same vector, so
    // the log gives the order of calls across all of them.
    void Note(const Log& log, TestPrinterCall call)
    {
        log->push_back(std::move(call));
    }

    // Copies a field only when its dmFields bit is set. An input with just DM_ORIENTATION and
    // landscape turns a portrait Letter record to landscape and leaves the paper Letter. Other
    // fields of the input, and dm's own dmFields, are not touched.
    void MergeInto(DEVMODE* dm, const DEVMODE& in)
    {
        if (in.dmFields & DM_ORIENTATION)
            dm->dmOrientation = in.dmOrientation;
        if (in.dmFields & DM_PAPERSIZE)
            dm->dmPaperSize = in.dmPaperSize;
    }

    // The printer device the test driver hands out. It takes its measures and failures from its
    // own copy of the setup, so registering the driver again does not change a device already
    // made; the log, in contrast, is shared.
    class RecordingDevice : public PrinterDevice
    {
    public:
        RecordingDevice(const TestPrinterSetup& s, Log l, bool landscape)
            : setup(s), log(std::move(l)), landscape(landscape) {}

        int Resolution() const override { return setup.resolution; }

        // The setup gives the paper upright, and landscape swaps the sides: 5100 x 6600 becomes
        // 6600 x 5100.
        QSize PaperSize() const override
        {
            return landscape ? QSize(setup.paperHeight, setup.paperWidth) : QSize(setup.paperWidth, setup.paperHeight);
        }

        QPoint PrintableOffset() const override { return QPoint(setup.offsetX, setup.offsetY); }

        // The offset is taken off at both ends, so the margins are symmetrical: paper of 5100 x
        // 6600 with offsets 75 and 50 leaves 4950 x 6500. The offsets themselves are not swapped
        // for landscape.
        QSize PrintableSize() const override
        {
            return PaperSize() - QSize(2 * setup.offsetX, 2 * setup.offsetY);
        }

        // An empty list in the setup means the base class's families, not a printer without fonts.
        QStringList FontFamilies() const override
        {
            if (setup.families.empty())
                return PrinterDevice::FontFamilies();
            QStringList out;
            for (const std::string& f : setup.families)
                out.append(FromAnsi(f.c_str()));
            return out;
        }

        // Besides logging, remembers the font so that OnEscape can record which one was selected
        // at that moment. With a null lf the call is logged without a font and the remembered one
        // stays.
        void OnSelectFont(const LOGFONT* lf) override
        {
            TestPrinterCall c;
            c.what = "SelectObject";
            if (lf)
            {
                c.font = *lf;
                selected = *lf;
            }
            Note(log, c);
        }

        DWORD OnTextExtent(const LOGFONT* lf, const char* s, int n, DWORD) override
        {
            // Without a font a zeroed record is used, so the default width below comes to 0.
            LOGFONT f = lf ? *lf : LOGFONT{};
            // Unless the test supplies its own measure, a character is half the font height wide,
            // halved after the multiplication: 5 characters at height 15 give 75 / 2 = 37.
            int width = setup.extent ? setup.extent(f, s, n) : n * f.lfHeight / 2;
            TestPrinterCall c;
            c.what = "GetTextExtent";
            c.a = width;
            // The length comes from n, so s need not end in a zero byte.
            c.text.assign(s, static_cast<size_t>(n));
            c.font = f;
            Note(log, c);
            // Width goes in the low word and height in the high word, 16 bits apiece; the log
            // entry keeps the width as computed.
            return static_cast<DWORD>(MAKELONG(width, f.lfHeight));
        }

        void OnTextOut(int x, int y, const char* s, int n, const LOGFONT* lf, PaintStep paint) override
        {
            TestPrinterCall c;
            c.what = "TextOut";
            c.a = x;
            c.b = y;
            c.text.assign(s, static_cast<size_t>(n));
            if (lf)
                c.font = *lf;
            Note(log, c);
            // The step is moved away here, so nothing after this line may use paint. Passing it on
            // keeps the text part of the page besides being logged.
            Draw(std::move(paint));
        }

        void OnDeleteDC() override
        {
            TestPrinterCall c;
            c.what = "DeleteDC";
            Note(log, c);
        }

    protected:
        bool Open(const QString&) override { return !setup.startDocFails; }

        // Logs the number of pages in a and the paint steps of all pages together in b: two pages
        // of 3 and 4 steps give 2 and 7. The entry is written even when the setup makes the
        // sending fail.
        bool Send(const std::vector<std::vector<PaintStep>>& pages, const QString&) override
        {
            TestPrinterCall c;
            c.what = "Sent";
            c.a = static_cast<int>(pages.size());
            for (const auto& p : pages)
                c.b += static_cast<int>(p.size());
            Note(log, c);
            return !setup.sendFails;
        }

        // Lets a test step in at an escape, for instance to change some state. Nothing is logged
        // here; OnEscape writes the entry, since it knows the result.
        void BeforeEscape(int nEscape) override
        {
            if (setup.beforeEscape)
                setup.beforeEscape(nEscape);
        }

        void OnEscape(int nEscape, const std::string& input, int result) override
        {
            TestPrinterCall c;
            c.what = "Escape";
            c.a = nEscape;
            c.b = result;
            c.text = input;
            // An escape carries no font of its own, so the last one selected is recorded with it.
            c.font = selected;
            Note(log, c);
        }

    private:
        TestPrinterSetup setup;
        Log              log;
        bool             landscape;
        LOGFONT          selected{};
    };

    // Plays the driver's ExtDeviceMode from the recorder: mode 0 answers the size, otherwise the
    // bits of mode choose merging, copying out and keeping. Each call that finds its recorder is
    // logged once, at the end with its result; an unknown module answers -1 unlogged.
    int RecordingExtDeviceMode(HWND, HINSTANCE hDriver, LPDEVMODE out, LPSTR device, LPSTR port,
                               LPDEVMODE in, LPSTR, WORD mode)
    {
        Recorder* r = RecorderOf(hDriver);
        if (!r)
            return -1;
        TestPrinterCall c;
        c.what = "ExtDeviceMode";
        c.a = mode;
        c.text = device ? device : "";
        // Taken before any merging, so the log shows what the caller passed in and not what the
        // driver made of it.
        if (in)
            c.devmode = *in;
        int result = IDOK;
        // Work is done on a copy, so the driver's own settings change only through DM_UPDATE
        // below.
        DEVMODE dm = r->current;
        // One byte less than the field is copied, which leaves its last byte at the zero it
        // started with. strncpy fills the rest with zeros, so a shorter name wipes out a longer
        // earlier one.
        if (device)
            std::strncpy(dm.dmDeviceName, device, sizeof dm.dmDeviceName - 1);
        // The size query writes nothing to out; the caller learns how large a block the later
        // DM_COPY call needs.
        if (mode == 0)
            result = r->setup.sizeAnswer;
        else
        {
            // Merging comes before copying and updating, so both see the merged settings.
            if ((mode & DM_MODIFY) && in)
                MergeInto(&dm, *in);
            if (mode & DM_COPY)
            {
                if (out)
                {
                    /* the whole record: the public part, then the
                       driver's own bytes */
                    dm.dmDriverExtra = static_cast<WORD>(std::max(0, r->setup.sizeAnswer - static_cast<int>(sizeof(DEVMODE))));
                    *out = dm;
                    // Writes past the public DEVMODE, so out must point to a block of at least
                    // sizeAnswer bytes. With sizeAnswer 20 above sizeof(DEVMODE), 20 bytes are
                    // filled; with an answer no larger than the structure, none.
                    std::memset(reinterpret_cast<char*>(out) + sizeof(DEVMODE), 0xA5, dm.dmDriverExtra);
                }
                else
                    result = -1;
            }
            // Kept for later calls: a device created afterwards starts from these settings.
            if (mode & DM_UPDATE)
                r->current = dm;
        }
        c.b = result;
        Note(r->log, c);
        return result;
    }

    // Records the call and changes no settings; a module without a recorder leaves no trace.
    void RecordingDeviceMode(HWND, HINSTANCE hDriver, LPSTR device, LPSTR)
    {
        if (Recorder* r = RecorderOf(hDriver))
        {
            TestPrinterCall c;
            c.what = "DeviceMode";
            c.text = device ? device : "";
            Note(r->log, c);
        }
    }
}

// Registers a driver that behaves as setup says and returns its log. Registering the same name
// again starts a new log and resets the settings to portrait Letter; a log returned earlier stays
// with its holders but belongs to the former registration.
std::shared_ptr<std::vector<TestPrinterCall>> TestRegisterPrinterDriver(const char* name, TestPrinterSetup setup)
{
    std::string key = Upper(name);
    Recorder& r = Recorders()[key];
    r.setup = setup;
    r.log = std::make_shared<std::vector<TestPrinterCall>>();
    r.current = DEVMODE{};
    r.current.dmSpecVersion = DM_SPECVERSION;
    r.current.dmSize = sizeof(DEVMODE);
    r.current.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    r.current.dmOrientation = DMORIENT_PORTRAIT;
    r.current.dmPaperSize = DMPAPER_LETTER;

    Log log = r.log;
    PrinterDriver d;
    d.name = name;
    // A setup can leave out either entry point; the pointer is then null, which presents a driver
    // without that function.
    d.extDeviceMode = setup.extDeviceMode ? RecordingExtDeviceMode : nullptr;
    d.deviceMode = setup.deviceMode ? RecordingDeviceMode : nullptr;
    d.createDevice = [setup, log, key](const char* device, const char*, const DEVMODE* init) {
        TestPrinterCall c;
        c.what = "CreateDC";
        c.text = device;
        // Setup and log were captured at registration, but the settings are read at the time of
        // the call, so a DM_UPDATE made in between counts.
        DEVMODE dm = Recorders()[key].current;
        if (init)
        {
            c.devmode = *init;
            // Merged into the local copy: init shapes this one device and leaves the driver's
            // settings as they were.
            MergeInto(&dm, *init);
        }
        Note(log, c);
        return std::unique_ptr<PrinterDevice>(new RecordingDevice(setup, log, dm.dmOrientation == DMORIENT_LANDSCAPE));
    };
    // Stands in for the user at the Print dialog. The call is logged before the answer is chosen,
    // so a cancelled dialog shows in the log too; cancelling is told by a null device.
    d.printDialog = [setup, log](HWND, const char*, const char*, DEVMODE* dm, DWORD flags) {
        TestPrinterCall c;
        c.what = "PrintDlg";
        c.flags = flags;
        if (dm)
            c.devmode = *dm;
        Note(log, c);
        if (!setup.confirmPrintDialog)
            return std::unique_ptr<PrinterDevice>();
        // Unlike createDevice, this does not fall back on the driver's current settings: without a
        // record, or without the DM_ORIENTATION bit, the device is portrait.
        bool landscape = dm && (dm->dmFields & DM_ORIENTATION) && dm->dmOrientation == DMORIENT_LANDSCAPE;
        return std::unique_ptr<PrinterDevice>(new RecordingDevice(setup, log, landscape));
    };
    RegisterPrinterDriver(d);
    return log;
}

// The recorder goes, but the log lives on for whoever still holds the pointer from registration.
void TestUnregisterPrinterDriver(const char* name)
{
    UnregisterPrinterDriver(name);
    Recorders().erase(Upper(name));
}

// Notes what the open dialog shows, then makes the changes asked for and closes it. The strings
// are captured as copies, but view is captured as a pointer and must stay valid until the poll has
// run.
void TestAnswerPrintDialog(bool accept, TestPrintDialogView* view, std::string choose, std::string file)
{
    TestPoll("the Print dialog", [accept, view, choose, file]() {
        // With no modal window, or one of another kind, the cast gives null and the step answers
        // false: the dialog is not there yet.
        auto dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return false;

        auto printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        // Read before choose and file are applied, so the view shows the dialog as the program set
        // it up.
        if (view)
        {
            QPrinter* p = dialog->printer();
            view->seen = true;
            if (printers)
            {
                view->printer = printers->currentText().toStdString();
                for (int k = 0; k < printers->count(); ++k)
                    view->printers.push_back(printers->itemText(k).toStdString());
            }
            if (fileName)
                view->file = fileName->text().toStdString();
            if (auto note = dialog->findChild<QLabel*>(QStringLiteral("printServerNote")))
                view->note = note->text().toStdString();
            view->orientation = p->pageLayout().orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            // The Windows paper number, comparable with dmPaperSize: 1 for Letter, 9 for A4.
            view->paper = p->pageLayout().pageSize().windowsId();
            view->pageRange = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
            view->collate = p->collateCopies();
        }
        if (printers && !choose.empty())
        {
            // findText answers -1 for a name not in the list; the printer chosen so far then
            // stays.
            int k = printers->findText(QString::fromStdString(choose));
            if (k >= 0)
                printers->setCurrentIndex(k);
        }
        if (fileName && !file.empty())
            fileName->setText(QString::fromStdString(file));
        // Taken last before closing, so time measured from here leaves out the reading and filling
        // above.
        if (view)
        {
            view->answeredAt = std::chrono::steady_clock::now();
            view->answeredCpuMs = TestThreadCpuMs();
        }
        if (accept)
            dialog->accept();
        else
            dialog->reject();
        return true;
    });
}

// Clicks the dialog's OK button instead of calling accept(), so whatever is connected to the
// button runs as for a user. An empty file is written to the field too, whereas
// TestAnswerPrintDialog leaves the field alone.
void TestPressPrint(std::string file)
{
    TestPoll("the Print dialog", [file]() {
        auto dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        // Only direct children are searched, so a button box nested deeper in the dialog is not
        // taken for its own.
        auto buttons = dialog ? dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        if (!buttons || !buttons->button(QDialogButtonBox::Ok))
            return false;
        if (auto fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
            fileName->setText(QString::fromStdString(file));
        buttons->button(QDialogButtonBox::Ok)->click();
        return true;
    });
}

namespace
{
    /* Every setting of the printer a job or Qt's dialog may read. */
    std::string PrinterSettings(QPrinter& p)
    {
        /* where Qt's print engines keep the CUPS job options */
        const auto cupsOptions = static_cast<QPrintEngine::PrintEnginePropertyKey>(0xfe00);
        QPageLayout l = p.pageLayout();
        // Asked for in points whatever units the layout uses; the units are listed separately.
        QMarginsF m = l.margins(QPageLayout::Point);
        // In device pixels, so these depend on the resolution: Letter at 1200 dpi gives a paper of
        // 10200 x 13200.
        QRectF page = p.pageRect(QPrinter::DevicePixel), paper = p.paperRect(QPrinter::DevicePixel);
        std::ostringstream o;
        // One labelled line per group of settings, so two results can be compared as plain strings
        // and a difference read off. The enumerations come out as their numbers.
        o << "output format: " << p.outputFormat() << "\n"
          << "output file: " << p.outputFileName().toStdString() << "\n"
          << "printer name: " << p.printerName().toStdString() << "\n"
          << "colour mode: " << p.colorMode() << "\n"
          << "duplex: " << p.duplex() << "\n"
          << "page order: " << p.pageOrder() << "\n"
          << "print range: " << p.printRange() << "\n"
          << "pages: " << p.fromPage() << " to " << p.toPage() << " (" << p.pageRanges().toString().toStdString() << ")\n"
          << "copies: " << p.copyCount() << (p.collateCopies() ? " collated" : "") << "\n"
          << "full page: " << p.fullPage() << "\n"
          << "resolution: " << p.resolution() << "\n"
          << "paper: " << l.pageSize().key().toStdString() << ", orientation " << l.orientation()
          << ", units " << l.units() << "\n"
          << "margins (pt): " << m.left() << " " << m.top() << " " << m.right() << " " << m.bottom() << "\n"
          << "paper rect: " << paper.x() << " " << paper.y() << " " << paper.width() << " " << paper.height() << "\n"
          << "page rect: " << page.x() << " " << page.y() << " " << page.width() << " " << page.height() << "\n"
          << "document: " << p.docName().toStdString() << ", creator " << p.creator().toStdString() << "\n"
          << "font embedding: " << p.fontEmbeddingEnabled() << "\n"
          << "CUPS options: " << p.printEngine()->property(cupsOptions).toStringList().join(QLatin1Char(',')).toStdString() << "\n";
        return o.str();
    }

    /* One dialog answered and accepted; the printer's settings after it. */
    std::string AcceptedPrinter(const TestPrintDialogAnswers& a, bool qtsOwn, bool* builtProperties)
    {
        // A new printer for each call, so nothing carries over from one dialog to the next.
        QPrinter printer(QPrinterInfo(), QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir::temp().filePath(QStringLiteral("answered.pdf")));
        printer.setPageSize(QPageSize(QPageSize::Letter));
        // Declared after the printer it points to, and therefore destroyed before it.
        QPrintDialog dialog(&printer);
        QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile
                                                         | QAbstractPrintDialog::PrintShowPageSize
                                                         | QAbstractPrintDialog::PrintCollateCopies;
        if (a.rangeOffered)
            options |= QAbstractPrintDialog::PrintPageRange;
        dialog.setOptions(options);
        // Shown without exec(), so control comes back here and the fields can be set directly.
        dialog.show();
        TestPump();
        // Finds a control by type and object name. The null pointer passed in serves only to
        // deduce W and is never read. A missing control is reported on stderr and its answer
        // skipped, and the run goes on.
        auto part = [&dialog]<typename W>(W*, const char* name) {
            W* w = dialog.findChild<W*>(QLatin1String(name));
            if (!w)
                std::fprintf(stderr, "the Print dialog has no %s\n", name);
            return w;
        };
        if (!a.file.empty())
            if (auto f = part(static_cast<QLineEdit*>(nullptr), "filename"))
                f->setText(QString::fromStdString(a.file));
        if (a.grayscale)
            if (auto g = part(static_cast<QRadioButton*>(nullptr), "grayscale"))
                g->setChecked(true);
        if (a.lastPageFirst)
            if (auto r = part(static_cast<QCheckBox*>(nullptr), "reverse"))
                r->setChecked(true);
        if (a.copies > 0)
            if (auto c = part(static_cast<QSpinBox*>(nullptr), "copies"))
                c->setValue(a.copies);
        // Three states: negative leaves the box as the dialog set it, 0 clears it, a positive
        // value checks it.
        if (a.collate >= 0)
            if (auto c = part(static_cast<QCheckBox*>(nullptr), "collate"))
                c->setChecked(a.collate != 0);
        if (a.fromPage > 0)
        {
            auto range = part(static_cast<QRadioButton*>(nullptr), "printRange");
            auto from = part(static_cast<QSpinBox*>(nullptr), "from");
            auto to = part(static_cast<QSpinBox*>(nullptr), "to");
            // A range is entered whole or not at all: with one of the three controls missing, none
            // is changed.
            if (range && from && to)
            {
                range->setChecked(true);
                from->setValue(a.fromPage);
                to->setValue(a.toPage);
            }
        }
        // The qualified name bypasses virtual dispatch, so Qt's own accept runs even if a derived
        // class overrides it; the other branch takes the program's route.
        if (qtsOwn)
            dialog.QPrintDialog::accept();
        else
            AcceptPrintDialog(&dialog);
        *builtProperties = HasPrinterProperties(&dialog);
        // Read after accepting, while the dialog still exists, so the text holds what accepting
        // wrote to the printer.
        return PrinterSettings(printer);
    }
}

// Gives the same answers to two separate dialogs, Qt's accept first and then the program's, and
// returns both settings texts and property flags. The comparison is left to the caller.
TestPrintDialogSetUps TestAcceptPrintDialogBothWays(const TestPrintDialogAnswers& answers)
{
    TestPrintDialogSetUps s;
    s.qt = AcceptedPrinter(answers, true, &s.qtBuiltProperties);
    s.ours = AcceptedPrinter(answers, false, &s.oursBuiltProperties);
    return s;
}
