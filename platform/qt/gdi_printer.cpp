/*-----------------------------------------------------------------
   gdi_printer.cpp -- printer device contexts: CreateDC, DeleteDC,
                      the escapes of a print job, the printer's font
                      families

   A job's pages are kept as painting steps until ENDDOC, then the
   device lays them onto its output in one go (printerdc.h says why;
   the drivers' devices are in printer_device.cpp). The abort
   procedure is called, with Qt's events pumped, where the page goes
   out: at NEWFRAME and again just before the output starts at
   ENDDOC; its 0 abandons the job there and nothing is sent.

   Why the last job failed is kept for GetPrintFailure.
  -----------------------------------------------------------------*/
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QPainter>

#include <cmath>
#include <cstring>

#include "convert.h"
#include "layer.h"
#include "modules.h"
#include "printerdc.h"

namespace layer
{
    int CappedResolution(int dpi)
    {
        if (dpi <= 0)
            return 72;
        while (dpi > MaxPrinterResolution)
            dpi /= 2;
        return dpi;
    }

    /* ---- why the last job failed --------------------------------- */
    static QString& PrintFailure()
    {
        static QString why;
        return why;
    }

    void SetPrintFailure(const QString& why)
    {
        PrintFailure() = why;
    }

    /* ---- while a job runs ---------------------------------------- */
    /* A disabled window takes no input, and that includes the window
       manager's close request: while a print job runs its owner is
       disabled, and closing it then would free what the job is still
       printing. */
    static int jobsRunning = 0;

    class DisabledCloseGuard : public QObject
    {
    protected:
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Close && jobsRunning > 0 && o->isWidgetType())
            {
                auto w = static_cast<QWidget*>(o);
                if (w->isWindow() && !w->isEnabled())
                {
                    e->ignore();
                    return true;
                }
            }
            return false;
        }
    };

    static void JobStarted()
    {
        static DisabledCloseGuard* guard = nullptr;
        if (!guard && qApp)
        {
            guard = new DisabledCloseGuard;
            qApp->installEventFilter(guard);
        }
        ++jobsRunning;
    }

    /* ---- the device's common part ------------------------------- */
    QStringList PrinterDevice::FontFamilies() const
    {
        return LatinFontFamilies();
    }

    void PrinterDevice::OnTextOut(int, int, const char*, int, const LOGFONT*, PaintStep paint)
    {
        Draw(std::move(paint));
    }

    void PrinterDevice::Draw(PaintStep step)
    {
        /* Outside a document (before STARTDOC or after a failed one)
           the drawing goes nowhere. */
        if (docOpen)
            current.push_back(std::move(step));
    }

    bool PrinterDevice::CallAbortProc(HDC hdc)
    {
        if (!abortProc)
            return true;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return abortProc(hdc, 0) != 0;
    }

    void PrinterDevice::Abandon()
    {
        pages.clear();
        current.clear();
        docOpen = false;
    }

    int PrinterDevice::Escape(HDC hdc, int nEscape, int cbInput, LPCSTR lpInData, void* lpOutData)
    {
        BeforeEscape(nEscape);
        int result = Run(hdc, nEscape, cbInput, lpInData, lpOutData);
        std::string input;
        if (nEscape == STARTDOC && lpInData && cbInput > 0)
            input.assign(lpInData, strnlen(lpInData, static_cast<size_t>(cbInput)));
        OnEscape(nEscape, input, result);
        return result;
    }

    int PrinterDevice::Run(HDC hdc, int nEscape, int cbInput, LPCSTR lpInData, void* lpOutData)
    {
        switch (nEscape)
        {
        case SETABORTPROC:
        {
            bool had = abortProc != nullptr;
            abortProc = reinterpret_cast<ABORTPROCFN>(const_cast<char*>(lpInData));
            if (!had && abortProc)
                JobStarted();
            else if (had && !abortProc)
                --jobsRunning;
            return 1;
        }

        case GETPHYSPAGESIZE:
        case GETPRINTINGOFFSET:
        {
            if (!lpOutData)
                return SP_ERROR;
            QSize s = PaperSize();
            QPoint o = PrintableOffset();
            auto pt = static_cast<POINT*>(lpOutData);
            if (nEscape == GETPHYSPAGESIZE)
                *pt = POINT{ s.width(), s.height() };
            else
                *pt = POINT{ o.x(), o.y() };
            return 1;
        }

        case STARTDOC:
        {
            if (docOpen)
                return SP_ERROR;
            QString name = lpInData && cbInput > 0
                         ? FromAnsi(lpInData, static_cast<int>(strnlen(lpInData, static_cast<size_t>(cbInput))))
                         : QString();
            SetPrintFailure(QString());
            if (!Open(name))
            {
                if (PrintFailure().isEmpty())
                    SetPrintFailure(QStringLiteral("the printer could not start the job"));
                return SP_ERROR;
            }
            jobName = name;
            docOpen = true;
            pages.clear();
            current.clear();
            return 1;
        }

        case NEWFRAME:
            if (!docOpen)
                return SP_ERROR;
            pages.push_back(std::move(current));
            current.clear();
            if (!CallAbortProc(hdc))
            {
                Abandon();
                return SP_APPABORT;
            }
            return 1;

        case ENDDOC:
        {
            if (!docOpen)
                return SP_ERROR;
            if (!current.empty())
            {
                pages.push_back(std::move(current));
                current.clear();
            }
            if (!CallAbortProc(hdc))
            {
                Abandon();
                return SP_APPABORT;
            }
            auto done = std::move(pages);
            Abandon();
            if (Send(done, jobName))
                return 1;
            if (PrintFailure().isEmpty())
                SetPrintFailure(QStringLiteral("the printer did not take the page"));
            return SP_ERROR;
        }

        case ABORTDOC:
            if (!docOpen)
                return SP_ERROR;
            Abandon();
            return 1;
        }
        return OtherEscape(nEscape, cbInput, lpInData, lpOutData);
    }

    PrinterDevice* PrinterOf(HDC hdc)
    {
        DC* dc = Dc(hdc);
        if (!dc || dc->kind != DcKind::Printer)
            return nullptr;
        return static_cast<PrinterDevice*>(dc->ext);
    }

    HDC NewPrinterDC(std::unique_ptr<PrinterDevice> device)
    {
        if (!device)
            return 0;
        HDC hdc = NewDC(DcKind::Printer, 0, nullptr);
        if (!hdc)
            return 0;
        Dc(hdc)->ext = device.release();
        return hdc;
    }

    /* ---- font families ------------------------------------------- */
    /* Families that are no faces of their own, or that cannot write a
       label: fontconfig's generic aliases (the same faces as families
       listed under their own names) and the symbol faces, which pass
       every writing-system test but draw symbols for letters. */
    static const char* const NotPrinterFamilies[] = {
        "Sans Serif", "Serif", "Monospace",      /* aliases */
        "D050000L", "Standard Symbols PS",       /* symbols */
    };

    static bool IsNotPrinterFamily(const QString& name)
    {
        for (const char* n : NotPrinterFamilies)
            if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    QStringList LatinFontFamilies()
    {
        QStringList out;
        for (QString name : QFontDatabase::families(QFontDatabase::Latin))
        {
            /* "Name [foundry]": the same family from another maker */
            int bracket = name.indexOf(QLatin1String(" ["));
            if (bracket > 0 && name.endsWith(QLatin1Char(']')))
                name.truncate(bracket);
            bool ok = false;
            QByteArray bytes = ToAnsi(name, &ok);
            if (!ok || bytes.isEmpty() || bytes.size() > LF_FACESIZE - 1 || out.contains(name)
                || IsNotPrinterFamily(name))
                continue;
            out.append(name);
        }
        return out;
    }
}

using namespace layer;

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init)
{
    if (!driver || !device || !output || !qApp)
        return 0;
    const PrinterDriver* d = FindPrinterDriver(driver);
    if (!d || !d->createDevice)
        return 0;
    const DEVMODE* dm = static_cast<const DEVMODE*>(init);
    if (dm && dm->dmSize < sizeof(DEVMODE))
        dm = nullptr;
    return NewPrinterDC(d->createDevice(device, output, dm));
}

BOOL DeleteDC(HDC hdc)
{
    DC* dc = Dc(hdc);
    if (!dc || dc->escapes > 0)
        return FALSE;   /* an abort procedure or a driver deleting the DC its escape runs on */
    if (dc->kind == DcKind::Printer)
    {
        /* a document still open is dropped: nothing of it is sent */
        auto device = static_cast<PrinterDevice*>(dc->ext);
        dc->ext = nullptr;
        if (device)
        {
            device->OnDeleteDC();
            if (device->HasAbortProc())
                --jobsRunning;
            delete device;
        }
    }
    FreeDC(hdc);
    return TRUE;
}

int Escape(HDC hdc, int nEscape, int cbInput, LPCSTR lpInData, void* lpOutData)
{
    PrinterDevice* device = PrinterOf(hdc);
    if (!device)
        return SP_ERROR;
    /* The DC and its device outlive the escape: DeleteDC is refused
       until it has returned. */
    ++Dc(hdc)->escapes;
    int result = device->Escape(hdc, nEscape, cbInput, lpInData, lpOutData);
    --Dc(hdc)->escapes;
    return result;
}

BOOL SetDocumentInfo(HDC hdc, LPCSTR lpTitle, LPCSTR lpCreator)
{
    PrinterDevice* device = PrinterOf(hdc);
    if (!device)
        return FALSE;
    auto text = [](LPCSTR s) { return s ? FromAnsi(s, static_cast<int>(std::strlen(s))) : QString(); };
    return device->SetDocumentInfo(text(lpTitle), text(lpCreator)) ? TRUE : FALSE;
}

int GetPrintFailure(LPSTR lpBuffer, int nSize)
{
    if (!lpBuffer || nSize <= 0)
        return 0;
    QByteArray bytes = ToAnsi(PrintFailure()).left(nSize - 1);
    std::memcpy(lpBuffer, bytes.constData(), static_cast<size_t>(bytes.size()));
    lpBuffer[bytes.size()] = 0;
    return static_cast<int>(bytes.size());
}

int EnumFontFamilies(HDC hdc, LPCSTR family, FONTENUMPROCFN proc, LPARAM data)
{
    DC* dc = Dc(hdc);
    if (!dc || !proc || !qApp)
        return 0;
    PrinterDevice* device = PrinterOf(hdc);
    QStringList families = device ? device->FontFamilies() : LatinFontFamilies();
    if (family)
    {
        QString want = FromAnsi(family);
        QStringList one;
        for (const QString& f : families)
            if (f.compare(want, Qt::CaseInsensitive) == 0)
                one.append(f);
        families = one;
    }

    int answer = 0;
    for (const QString& name : families)
    {
        ENUMLOGFONT elf{};
        NEWTEXTMETRIC ntm{};
        QByteArray bytes = ToAnsi(name).left(LF_FACESIZE - 1);
        std::memcpy(elf.elfLogFont.lfFaceName, bytes.constData(), bytes.size());
        std::memcpy(elf.elfFullName, bytes.constData(), bytes.size());
        std::strcpy(elf.elfStyle, "Regular");

        bool fixed = QFontDatabase::isFixedPitch(name);
        bool scalable = QFontDatabase::isSmoothlyScalable(name);
        LOGFONT& lf = elf.elfLogFont;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfOutPrecision = scalable ? OUT_STROKE_PRECIS : OUT_DEFAULT_PRECIS;
        lf.lfClipPrecision = scalable ? CLIP_STROKE_PRECIS : CLIP_DEFAULT_PRECIS;
        lf.lfQuality = scalable ? PROOF_QUALITY : DEFAULT_QUALITY;
        lf.lfPitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_DONTCARE);

        ntm.ntmText.tmWeight = FW_NORMAL;
        ntm.ntmText.tmCharSet = ANSI_CHARSET;
        ntm.ntmText.tmPitchAndFamily = lf.lfPitchAndFamily;
        ntm.ntmText.tmFirstChar = 0x20;
        ntm.ntmText.tmLastChar = 0xFF;
        ntm.ntmText.tmDefaultChar = '?';
        ntm.ntmText.tmBreakChar = ' ';
        ntm.ntmFlags = 0x40;   /* regular */

        answer = proc(&elf, &ntm, scalable ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE, data);
        if (answer == 0)
            break;
    }
    return answer;
}
