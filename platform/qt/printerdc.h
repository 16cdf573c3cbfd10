/*-----------------------------------------------------------------
   printerdc.h -- printer device contexts: the device a printer DC
                  carries, to which the drawing calls hand their work
                  (the drivers make the devices, printer.h)

   A printer device context (DcKind::Printer) carries a
   PrinterDevice in its ext field. The device answers the page
   metrics and runs the document escapes; the GDI calls on the
   context hand their work to it, so that a device can also record
   them (the test drivers do).

   What is drawn on a page is kept as a list of painting steps and
   laid onto the output only when the document ends: Qt cannot take
   back output once a QPainter has begun on a printer (ending a
   painter on a CUPS printer always submits the job), so a job that
   is cancelled or abandoned before ENDDOC leaves nothing behind.
  -----------------------------------------------------------------*/
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform.h"

class QPainter;

namespace layer
{
    /* The most device units per inch that keep every coordinate of a
       Legal page (14 inches) within 16 bits. */
    constexpr int MaxPrinterResolution = 32767 / 14;

    /* A resolution brought within MaxPrinterResolution by halving, so
       that it stays a whole fraction of the one asked for. */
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

        /* The title and creator the documents of a device that writes
           a file keep in it (SetDocumentInfo); false where the output
           has no such fields. */
        virtual bool SetDocumentInfo(const QString& title, const QString& creator) { return false; }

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

}
