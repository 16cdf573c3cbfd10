/*-----------------------------------------------------------------
   printer_preview.cpp -- the Print dialog's preview: a device
                          context with the geometry of the printer
                          chosen in the dialog that keeps what the
                          program draws instead of printing it, and
                          the window that shows that page

   The program composes the page onto the preview device exactly as
   it composes a job's page (SetPrintPreview names its procedure);
   the device answers the chosen printer's paper, printable area and
   resolution, and the page is shown moved by that printer's
   alignment, as the job will be. The preview device refuses to
   start a document, so nothing drawn on it can ever be printed or
   spooled. Escapes of its own carry what is never printed: the
   outline of each label's writing area, each label's edge with its
   rounded corners, the lines that cannot be made to fit, and notes
   shown beside the page.
  -----------------------------------------------------------------*/
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "convert.h"
#include "layer.h"
#include "printer.h"

namespace
{
    // While this is null there is no preview at all: AddPreviewButton adds no button and
    // ComposePreview returns null.
    PREVIEWPROCFN previewProc  = nullptr;
    LPARAM        previewParam = 0;
}

void SetPrintPreview(PREVIEWPROCFN proc, LPARAM lParam)
{
    // A null procedure switches the preview off again, and its parameter is dropped with it so
    // that no stale value outlives the procedure.
    previewProc = proc;
    previewParam = proc ? lParam : 0;
}

namespace layer
{
    namespace
    {
        /* An escape's input record, copied out of its bytes; false
           where they are fewer than the record. */
        template <typename T>
        bool EscapeInput(int cbInput, LPCSTR lpInData, T* in)
        {
            // A missing or short buffer is refused before the copy, so a record is never half
            // filled. Bytes beyond the record's size are ignored.
            if (!lpInData || cbInput < static_cast<int>(sizeof(T)))
                return false;
            // Copied rather than cast, because the caller's bytes need not be aligned for T.
            std::memcpy(in, lpInData, sizeof(T));
            return true;
        }

        // A recorder in place of a printer: it answers the geometry already filled into the page,
        // and turns each drawing call and preview escape into entries of that page. It paints
        // nothing itself; RenderPreview replays the steps later at whatever scale is wanted. The
        // geometry must therefore be complete before the device is handed to NewPrinterDC.
        class PreviewDevice : public PrinterDevice
        {
        public:
            // The page is shared with ComposePreview, so what was recorded outlives the device.
            explicit PreviewDevice(std::shared_ptr<PreviewPage> pg) : page(std::move(pg)) {}

            int    Resolution() const override { return page->resolution; }
            QSize  PaperSize() const override { return page->paper; }
            QPoint PrintableOffset() const override { return page->printable.topLeft(); }
            QSize  PrintableSize() const override { return page->printable.size(); }

            // Passes the measured extent through unchanged, and remembers the text with its width
            // (the low word) for an OnTextOut that may follow.
            DWORD OnTextExtent(const LOGFONT*, const char* s, int n, DWORD measured) override
            {
                lastText.assign(s, static_cast<size_t>(n));
                lastWidth = LOWORD(measured);
                return measured;
            }

            void OnTextOut(int x, int y, const char* s, int n, const LOGFONT* lf, PaintStep paint) override
            {
                PreviewLine line;
                line.x = x;
                line.y = y;
                line.text = FromAnsi(s, n);
                line.height = lf ? lf->lfHeight : 0;
                line.escapement = lf ? lf->lfEscapement : 0;
                // The width is known only if the last text measured has the very same bytes;
                // otherwise the line keeps PreviewLine's own initial width. The font is not
                // compared, so the match relies on the program measuring a text in the font it
                // then draws it with.
                if (lastText == std::string(s, static_cast<size_t>(n)))
                    line.width = lastWidth;
                page->lines.push_back(line);
                // Text goes into both lists: lines describes it, steps paints it. Steps keep the
                // order of the calls, shared with OnPaint, so later drawing covers earlier drawing
                // as it would on paper.
                page->steps.push_back(std::move(paint));
            }

            void OnPaint(PaintStep paint) override { page->steps.push_back(std::move(paint)); }

        protected:
            bool Open(const QString&) override { return false; }   /* never a document */
            bool Send(const std::vector<std::vector<PaintStep>>&, const QString&) override { return false; }

            // Answers 1 for an escape that was recorded, SP_ERROR for one whose input is missing
            // or too short, and 0 for one it does not know.
            int OtherEscape(int nEscape, int cbInput, LPCSTR lpInData, void*) override
            {
                switch (nEscape)
                {
                case PREVIEWOUTLINE:
                case PREVIEWTOOLONG:
                {
                    PREVIEWBOX in;
                    if (!EscapeInput(cbInput, lpInData, &in))
                        return SP_ERROR;
                    PreviewBox box;
                    box.row = in.row;
                    box.column = in.column;
                    box.line = in.line;
                    box.position = in.position;
                    box.rect = ToQt(in.rc);
                    // The two boxes arrive in different coordinates. An outline is kept as given,
                    // measured from the paper's corner. A line that is too long is measured from
                    // the printable area's corner, like the text, and is moved here to where the
                    // text will show: with a printable left of 50 and a shift of 3, an x of 100
                    // becomes 153.
                    if (nEscape == PREVIEWOUTLINE)
                        page->outlines.push_back(box);
                    else
                    {
                        box.rect.translate(page->printable.topLeft() + page->shift);
                        page->tooLong.push_back(box);
                    }
                    return 1;
                }
                case PREVIEWEDGE:
                {
                    PREVIEWLABEL in;
                    if (!EscapeInput(cbInput, lpInData, &in))
                        return SP_ERROR;
                    PreviewLabel label;
                    label.row = in.row;
                    label.column = in.column;
                    label.position = in.position;
                    // A negative corner radius counts as a square corner.
                    label.corner = std::max<int>(0, in.corner);
                    label.rect = ToQt(in.rc);
                    page->labels.push_back(label);
                    return 1;
                }
                case PREVIEWNOTE:
                    if (!lpInData || cbInput <= 0)
                        return SP_ERROR;
                    // The note ends at its first NUL or at cbInput bytes, whichever comes first,
                    // so text without a terminator is not read past its end.
                    page->notes.append(FromAnsi(lpInData, static_cast<int>(strnlen(lpInData, static_cast<size_t>(cbInput)))));
                    return 1;
                }
                return 0;
            }

        private:
            std::shared_ptr<PreviewPage> page;
            std::string lastText;
            int         lastWidth = 0;
        };
    }

    // Builds the page in three steps whose order matters: the printer's geometry is copied, a
    // device context is made over it, then the program's procedure draws into it. Null means that
    // no procedure is set or no context could be made. The printer is only asked for its metrics;
    // nothing is sent to it.
    std::shared_ptr<PreviewPage> ComposePreview(const QPrinter& printer, const QString& name, PrinterAlignment a)
    {
        if (!previewProc)
            return nullptr;
        auto page = std::make_shared<PreviewPage>();
        page->printer = name;
        page->paperName = printer.pageLayout().pageSize().name();
        page->landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
        page->resolution = printer.resolution();
        page->paper = PaperPixels(printer.pageLayout(), printer.resolution());
        page->printable = printer.pageRect(QPrinter::DevicePixel).toRect();
        page->alignment = a;
        /* the shift of the job's device (gdi_printer.cpp) */
        double res = page->resolution;
        // Offsets are hundredths of an inch, rounded to whole units as ShiftOf does: 5 at 600
        // units per inch gives 30, and 1 at 150 gives 1.5, rounded to 2.
        page->shift = QPoint(static_cast<int>(std::lround(a.x * res / 100)), static_cast<int>(std::lround(a.y * res / 100)));

        HDC hdc = NewPrinterDC(std::make_unique<PreviewDevice>(page));
        if (!hdc)
            return nullptr;
        // The procedure's answer is only stored for the caller to read; the page is returned
        // whatever it is.
        page->answer = previewProc(hdc, previewParam);
        DeleteDC(hdc);
        return page;
    }

    // Scale is image pixels per printer unit. Without outlines the image holds only what the job
    // would print; with them the preview's own marks are painted over it.
    QImage RenderPreview(const PreviewPage& page, double scale, bool outlines)
    {
        // Rounded up so that no edge of the paper is cut off: 4961 by 7016 units at 0.1 gives 497
        // by 702 pixels. At least one pixel each way, since a painter cannot begin on an empty
        // image.
        QSize px(std::max(1, static_cast<int>(std::ceil(page.paper.width() * scale))),
                 std::max(1, static_cast<int>(std::ceil(page.paper.height() * scale))));
        QImage image(px, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // From here on everything is drawn in printer units; sizes meant in screen pixels have to
        // be divided by scale.
        p.scale(scale, scale);

        /* the text, as the job's device lays it onto its printer */
        p.save();
        // The image starts at the paper's corner while the steps count from the printable area's
        // corner, so that offset is added here to the alignment shift, which is all LayPages
        // applies.
        p.translate(page.printable.topLeft() + page.shift);
        for (const PaintStep& step : page.steps)
            step(&p);
        // Takes back the move and whatever pen, font or clip the steps left behind; the marks
        // below are placed from the paper's corner.
        p.restore();

        if (!outlines)
            return image;

        /* lines thin on the screen, whatever the printer's resolution */
        double hair = 1.0 / scale;

        /* the printable area: what lies outside it is lost */
        QPen dash(QColor(150, 150, 150));
        // One image pixel wide: at a scale of 0.125 the pen is 8 units, and 8 times 0.125 is 1.
        dash.setWidthF(hair);
        dash.setStyle(Qt::DashLine);
        p.setPen(dash);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(page.printable));

        /* every label's writing area, faint, numbered at its corner */
        QColor faint(40, 110, 220, 110);
        QPen thin(faint);
        thin.setWidthF(hair);
        p.setPen(thin);
        // For each label position, the rectangle around all that was recorded for it, used to
        // place its number once.
        std::map<int, QRect> labels;
        for (const PreviewBox& b : page.outlines)
        {
            p.drawRect(QRectF(b.rect.x(), b.rect.y(), b.rect.width(), b.rect.height()));
            // A position not met before starts as a null rectangle and takes the first box as it
            // is; later ones widen it. Boxes at y 100 and y 140, each 40 high, become one from
            // 100, 80 high.
            labels[b.position] = labels[b.position].isNull() ? b.rect : labels[b.position].united(b.rect);
        }
        /* each label's edge with its rounded corners, where the
           sheet gives the labels' size */
        for (const PreviewLabel& l : page.labels)
        {
            p.drawRoundedRect(QRectF(l.rect.x(), l.rect.y(), l.rect.width(), l.rect.height()), l.corner, l.corner);
            // The edge is joined in too, so the number stands above the label's edge where that is
            // higher than its lines.
            labels[l.position] = labels[l.position].isNull() ? l.rect : labels[l.position].united(l.rect);
        }
        QFont number(QStringLiteral("DejaVu Sans"));
        // Eleven image pixels at any scale: at 0.1 the font is 110 units high. The lower bound of
        // 1 is there because Qt does not accept a pixel size of zero.
        number.setPixelSize(std::max(1, static_cast<int>(std::lround(11 / scale))));
        number.setBold(true);
        p.setFont(number);
        p.setPen(QColor(40, 110, 220, 170));
        /* the number just above the label's lines, clear of them */
        for (const auto& [position, rect] : labels)
        {
            // The box starts 14 pixels above the label and is 13 high, which leaves one pixel free
            // between the number and the label.
            QRectF above(rect.x(), rect.y() - 14 / scale, 40 / scale, 13 / scale);
            p.drawText(above, Qt::AlignLeft | Qt::AlignBottom, QString::number(position));
        }

        /* the lines that cannot be made to fit */
        QPen red(QColor(220, 0, 0));
        red.setWidthF(2 * hair);
        p.setPen(red);
        p.setBrush(QColor(255, 0, 0, 50));
        // No move is needed here: these boxes were already shifted onto the text when they were
        // recorded.
        for (const PreviewBox& b : page.tooLong)
            p.drawRect(QRectF(b.rect.x(), b.rect.y(), b.rect.width(), b.rect.height()));
        return image;
    }

    /* ---- the window ---------------------------------------------- */
    namespace
    {
        // The page of the window now running, or null. It is not owned: the window's shared
        // pointer keeps the page alive.
        const PreviewPage* openPage = nullptr;

        class PreviewWindow : public QDialog
        {
        public:
            PreviewWindow(std::shared_ptr<PreviewPage> pg, QWidget* parent) : QDialog(parent), page(std::move(pg))
            {
                setObjectName(QStringLiteral("printPreview"));
                TakeProgramLook(this);
                setWindowTitle(QStringLiteral("Print Preview - %1").arg(page->printer));

                picture = new QLabel;
                picture->setObjectName(QStringLiteral("previewPage"));
                picture->setAlignment(Qt::AlignCenter);
                scroll = new QScrollArea;
                scroll->setWidget(picture);
                // Lets the label fill the viewport, so a small page is centred in it; a picture
                // larger than the viewport gets scroll bars.
                scroll->setWidgetResizable(true);
                scroll->setAlignment(Qt::AlignCenter);
                scroll->setBackgroundRole(QPalette::Dark);

                auto fit = new QPushButton(QStringLiteral("Zoom to &Fit"));
                fit->setObjectName(QStringLiteral("previewFit"));
                auto actual = new QPushButton(QStringLiteral("&100 %"));
                actual->setObjectName(QStringLiteral("previewActual"));
                auto close = new QPushButton(QStringLiteral("&Close"));
                close->setObjectName(QStringLiteral("previewClose"));
                // Otherwise either button would become the default when it has the focus, and
                // Enter would zoom instead of closing.
                for (QPushButton* b : { fit, actual })
                    b->setAutoDefault(false);
                close->setDefault(true);

                auto side = new QVBoxLayout;
                auto about = new QLabel(About());
                about->setObjectName(QStringLiteral("previewAbout"));
                // Printer and paper names are shown literally, even where they hold characters
                // that look like markup.
                about->setTextFormat(Qt::PlainText);
                about->setWordWrap(true);
                side->addWidget(about);
                note = new QLabel(page->notes.join(QLatin1Char('\n')));
                note->setObjectName(QStringLiteral("previewNote"));
                note->setWordWrap(true);
                note->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
                note->setVisible(!page->notes.isEmpty());
                side->addWidget(note);
                auto legend = new QLabel(QStringLiteral(
                    "Blue outlines: where each label's lines may go on the sheet, and each label's edge where the sheet gives it (never printed).\n"
                    "Dashed: the printer's printable area.\n"
                    "Red: a line that cannot be made to fit."));
                legend->setWordWrap(true);
                side->addWidget(legend);
                side->addStretch();
                side->addWidget(fit);
                side->addWidget(actual);
                side->addWidget(close);
                auto sideBox = new QWidget;
                sideBox->setLayout(side);
                sideBox->setFixedWidth(std::max(220, sideBox->sizeHint().width()));

                auto box = new QHBoxLayout(this);
                box->addWidget(scroll, 1);
                box->addWidget(sideBox);

                connect(fit, &QPushButton::clicked, this, [this] { ZoomToFit(); });
                connect(actual, &QPushButton::clicked, this, [this] { ZoomActual(); });
                connect(close, &QPushButton::clicked, this, &QDialog::accept);

                // The first show and every resize now fit the page, until 100 % is chosen.
                fitting = true;
            }

            ~PreviewWindow() override
            {
                // Cleared only if it still points to this window's page, so a page registered by
                // another window is left alone.
                if (openPage == page.get())
                    openPage = nullptr;
            }

            /* The whole screen, a page fitted into it: the window is
               maximised, so that the window manager fits its frame
               into the screen's available area too. */
            int exec() override
            {
                MaximiseWhenShown(this);
                // Set before the event loop starts, so that OpenPreviewPage answers for as long as
                // the window runs, and cleared once it returns.
                openPage = page.get();
                int r = QDialog::exec();
                openPage = nullptr;
                return r;
            }

        protected:
            void resizeEvent(QResizeEvent* e) override
            {
                QDialog::resizeEvent(e);
                // The page follows the window's size only while fitted; after 100 % a resize
                // leaves the scale alone.
                if (fitting)
                    ZoomToFit();
            }

            void showEvent(QShowEvent* e) override
            {
                QDialog::showEvent(e);
                if (fitting)
                    ZoomToFit();
            }

        private:
            QString About() const
            {
                // Printer units to inches with two decimals: 75 units at 300 per inch read 0.25.
                auto inch = [this](int units) { return QString::number(units / static_cast<double>(page->resolution), 'f', 2); };
                return QStringLiteral("Printer: %1\nPaper: %2, %3\nPrintable area from %4 in. left, %5 in. top\n"
                                      "Alignment: %6/100 in. right, %7/100 in. down")
                    .arg(page->printer, page->paperName,
                         page->landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"),
                         inch(page->printable.left()), inch(page->printable.top()))
                    .arg(page->alignment.x)
                    .arg(page->alignment.y);
            }

            // Takes the scale in logical screen pixels per printer unit. On a screen with a ratio
            // of 2, a scale of 0.1 is rendered at 0.2 and the image marked with the ratio, so it
            // appears at the size asked for but with the finer detail.
            void Show(double unitsToPixels)
            {
                qreal ratio = devicePixelRatioF();
                QImage image = RenderPreview(*page, unitsToPixels * ratio, true);
                image.setDevicePixelRatio(ratio);
                picture->setPixmap(QPixmap::fromImage(image));
            }

            void ZoomToFit()
            {
                // Also called by the button, so it turns the following of the window's size back
                // on after 100 %.
                fitting = true;
                // A little less than the viewport, so that the rounding up in RenderPreview does
                // not bring up scroll bars.
                QSize room = scroll->viewport()->size() - QSize(8, 8);
                // Without a paper size the division below would be by zero, and without room there
                // is nothing to show; the picture stays as it was.
                if (page->paper.isEmpty() || room.isEmpty())
                    return;
                // The tighter direction decides, so the whole page is seen: 4960 by 7016 units in
                // a room of 1000 by 877 allow 0.2016 across and 0.125 down, and 0.125 is used.
                double s = std::min(room.width() / static_cast<double>(page->paper.width()),
                                    room.height() / static_cast<double>(page->paper.height()));
                Show(s);
            }

            /* true size: the screen's own pixels per inch */
            void ZoomActual()
            {
                fitting = false;
                QScreen* s = screen();
                double dpi = s ? s->physicalDotsPerInchX() : 96;
                // A screen that reports no believable density counts as 96; written as a negation
                // so that a value that is not a number falls back too.
                if (!(dpi > 10))
                    dpi = 96;
                Show(dpi / (page->resolution * devicePixelRatioF()));
            }

            std::shared_ptr<PreviewPage> page;
            QLabel*      picture;
            QLabel*      note;
            QScrollArea* scroll;
            bool         fitting = false;
        };

        /* The choice the dialog shows now: the printer in its list, on
           the paper it was opened with, with the offsets its Alignment
           page holds. */
        void ShowPreview(QPrintDialog* dialog)
        {
            QString key = ChosenPrinterKey(dialog);
            QString file = dialog->printer()->outputFileName();
            // A name typed into the dialog's file field goes before the one its printer holds; an
            // empty field leaves the printer's.
            if (auto edit = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
                if (!edit->text().isEmpty())
                    file = edit->text();
            std::unique_ptr<QPrinter> printer = AlignmentTestPrinter(key, *dialog->printer(), file);
            if (!printer)
                return;
            // The stored offsets are read first and handed to the Alignment page's call, so they
            // stand wherever that call sets nothing.
            PrinterAlignment a = ReadPrinterAlignment(key);
            AlignmentPageValues(dialog, &a);
            std::shared_ptr<PreviewPage> page = ComposePreview(*printer, key, a);
            if (!page)
                return;
            PreviewWindow window(page, dialog);
            // Blocks until the window is closed; only then are the window and the printer made for
            // the preview destroyed, while the dialog stays open beneath.
            window.exec();
        }
    }

    // SetPrintPreview must have named a procedure before this is called; a dialog without one, or
    // without a button box, is left as it is.
    void AddPreviewButton(QPrintDialog* dialog)
    {
        if (!previewProc)
            return;
        auto buttons = dialog->findChild<QDialogButtonBox*>();
        if (!buttons)
            return;
        // The action role keeps a click from accepting or rejecting the dialog, so looking at the
        // preview neither prints nor cancels.
        QPushButton* b = buttons->addButton(QStringLiteral("Pre&view"), QDialogButtonBox::ActionRole);
        b->setObjectName(QStringLiteral("previewButton"));
        b->setAutoDefault(false);
        // The dialog is the connection's context, so the captured pointer is not used after the
        // dialog is gone.
        QObject::connect(b, &QPushButton::clicked, dialog, [dialog] { ShowPreview(dialog); });
    }

    // The pointer is good only while the preview window runs; a caller must not keep it or free
    // it.
    const PreviewPage* OpenPreviewPage()
    {
        return openPage;
    }
}
