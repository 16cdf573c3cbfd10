/*-----------------------------------------------------------------
   printer_align.cpp -- each printer's alignment: its offsets in
                        printers.ini, the "Alignment" page of the
                        Print dialog, and the alignment test page

   Label sheets are fed by hand, and a printer may put its output a
   millimetre or two off; a label then misses its sticker. The
   printer's offsets move every page printed on it, as a driver
   setting would: the program's own placement stays as it is.

   printers.ini is written in the familiar form, one section per
   printer:

       [PDF file]
       offset_x=25
       offset_y=-10

   Sections are matched without regard to case, as printer names
   are; other sections, keys and ';' comments are kept byte for byte
   when the file is written.
  -----------------------------------------------------------------*/
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "inifile.h"
#include "layer.h"
#include "printer.h"

namespace layer
{
    static const char PdfKey[] = "PDF file";

    QString AlignmentKey(const QPrinter& printer)
    {
        if (printer.outputFormat() == QPrinter::PdfFormat)
            return QString::fromLatin1(PdfKey);
        return printer.printerName();
    }

    QString PrinterAlignmentPath()
    {
        QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        return QDir(config).filePath(QStringLiteral("quenlo/printers.ini"));
    }

    /* ---- the file -------------------------------------------------- */
    /* Only the lines of the printer's own offsets are ever written
       anew, so the rest of the file keeps every byte. */
    static const char KeyX[] = "offset_x";
    static const char KeyY[] = "offset_y";

    static int Clamped(int v)
    {
        return std::clamp(v, -MaxAlignmentOffset, MaxAlignmentOffset);
    }

    /* An offset that is not a number is no offset. */
    static int OffsetOf(const IniFile& ini, const std::string& section, const char* key)
    {
        std::string value;
        if (!ini.Get(section, key, &value))
            return 0;
        bool ok = false;
        int v = QByteArray::fromStdString(value).toInt(&ok);
        return ok ? Clamped(v) : 0;
    }

    PrinterAlignment ReadPrinterAlignment(const QString& key)
    {
        IniFile ini;
        ini.Load(QFile::encodeName(PrinterAlignmentPath()).toStdString());
        std::string section = key.toUtf8().toStdString();
        PrinterAlignment a;
        a.x = OffsetOf(ini, section, KeyX);
        a.y = OffsetOf(ini, section, KeyY);
        return a;
    }

    bool WritePrinterAlignment(const QString& key, PrinterAlignment a)
    {
        if (key.isEmpty())
            return false;
        std::string path = QFile::encodeName(PrinterAlignmentPath()).toStdString();
        std::string section = key.toUtf8().toStdString();
        IniFile ini;
        ini.Load(path);
        if (a.x == 0 && a.y == 0)
        {
            /* no offset at all: the printer's entry goes, with its
               section when nothing else is kept there */
            if (!ini.HasSection(section))
                return true;   /* nothing stored, nothing to store */
            ini.Remove(section, KeyX);
            ini.Remove(section, KeyY);
            if (!ini.HasKeys(section))
                ini.RemoveSection(section);
        }
        else
        {
            if (ini.Empty())
                ini.Prepend("; Printer alignment: offsets in hundredths of an inch, positive to the right and down");
            ini.Set(section, KeyX, std::to_string(a.x));
            ini.Set(section, KeyY, std::to_string(a.y));
        }
        return ini.Save(path);
    }

    /* ---- the test page --------------------------------------------- */
    /* Drawn in the paper's own coordinates (the printable area's
       offset taken back), so that every mark stands where its
       distance from the paper's edges says; the printer's offsets
       then move it all as they move a job. */
    static void PaintTestPage(QPainter* p, int res, QSize paper, QRect printable, const QString& printerName,
                              PrinterAlignment a)
    {
        p->save();
        p->translate(-printable.topLeft());
        auto in = [res](double inches) { return inches * res; };

        QPen pen(Qt::black);
        pen.setWidthF(in(0.01));
        pen.setCapStyle(Qt::FlatCap);
        p->setPen(pen);

        QFont small(QStringLiteral("DejaVu Sans"));
        small.setPixelSize(std::max(1, static_cast<int>(std::lround(in(0.11)))));
        QFont body = small;
        body.setPixelSize(std::max(1, static_cast<int>(std::lround(in(0.14)))));
        QFont title = small;
        title.setPixelSize(std::max(1, static_cast<int>(std::lround(in(0.22)))));
        title.setBold(true);
        p->setFont(small);
        QFontMetricsF fm(small, p->device());

        /* a ruler along each edge of the printable area: a tick every
           tenth of an inch, longer at half and whole inches, the
           whole inches numbered as their distance from the paper's
           left or top edge */
        auto tick = [&](int k) { return k % 10 == 0 ? in(0.25) : k % 5 == 0 ? in(0.15) : in(0.08); };
        double left = printable.left(), top = printable.top();
        double right = printable.right() + 1, bottom = printable.bottom() + 1;
        for (int k = 1; in(k / 10.0) < paper.width(); ++k)
        {
            double x = in(k / 10.0);
            if (x < left || x > right)
                continue;
            p->drawLine(QPointF(x, top), QPointF(x, top + tick(k)));
            p->drawLine(QPointF(x, bottom), QPointF(x, bottom - tick(k)));
            if (k % 10 == 0)
            {
                QString n = QString::number(k / 10);
                p->drawText(QPointF(x + in(0.03), top + in(0.25) + fm.ascent()), n);
                p->drawText(QPointF(x + in(0.03), bottom - in(0.25) - fm.descent()), n);
            }
        }
        for (int k = 1; in(k / 10.0) < paper.height(); ++k)
        {
            double y = in(k / 10.0);
            if (y < top || y > bottom)
                continue;
            p->drawLine(QPointF(left, y), QPointF(left + tick(k), y));
            p->drawLine(QPointF(right, y), QPointF(right - tick(k), y));
            if (k % 10 == 0)
            {
                QString n = QString::number(k / 10);
                p->drawText(QPointF(left + in(0.28), y + fm.ascent() / 2), n);
                p->drawText(QPointF(right - in(0.28) - fm.horizontalAdvance(n), y + fm.ascent() / 2), n);
            }
        }

        /* a cross one inch from each corner, with a ring to find it by */
        const QPointF corners[] = {
            { in(1), in(1) }, { paper.width() - in(1), in(1) },
            { in(1), paper.height() - in(1) }, { paper.width() - in(1), paper.height() - in(1) },
        };
        for (QPointF c : corners)
        {
            p->drawLine(c - QPointF(in(0.3), 0), c + QPointF(in(0.3), 0));
            p->drawLine(c - QPointF(0, in(0.3)), c + QPointF(0, in(0.3)));
            p->drawEllipse(c, in(0.12), in(0.12));
        }

        /* what the page is and how to read it */
        auto hundredths = [](int v) { return QStringLiteral("%1/100 inch").arg(v); };
        QStringList text = {
            QStringLiteral("Printer: %1").arg(printerName),
            QStringLiteral("Move right by: %1    Move down by: %2").arg(hundredths(a.x), hundredths(a.y)),
            QString(),
            QStringLiteral("Each cross should lie exactly 1 inch from the two paper edges nearest to it,"),
            QStringLiteral("and the numbers on the rulers give each mark's distance from the left or top edge."),
            QStringLiteral("Measure with a ruler where a cross lies. If it lies too far to the right,"),
            QStringLiteral("lower \"Move right by\" by the difference; too far to the left, raise it."),
            QStringLiteral("If it lies too low, lower \"Move down by\" by the difference; too high, raise it."),
            QStringLiteral("(1 mm is about 4/100 inch.)"),
        };
        double y = in(2.0);
        double x = in(1.5);
        p->setFont(title);
        p->drawText(QPointF(x, y), QStringLiteral("Alignment Test Page"));
        y += in(0.45);
        p->setFont(body);
        for (const QString& line : text)
        {
            p->drawText(QPointF(x, y), line);
            y += in(0.24);
        }
        p->restore();
    }

    bool PrintAlignmentTestPage(std::unique_ptr<QPrinter> printer, PrinterAlignment a)
    {
        if (!printer)
            return false;
        QString name = printer->outputFormat() == QPrinter::PdfFormat
                     ? QStringLiteral("PDF file (%1)").arg(printer->outputFileName())
                     : printer->printerName();
        int res = printer->resolution();
        QSize paper = printer->paperRect(QPrinter::DevicePixel).toRect().size();
        QRect printable = printer->pageRect(QPrinter::DevicePixel).toRect();

        /* through the device, as a job is sent: the same shift */
        std::unique_ptr<PrinterDevice> device = NewQtPrinterDevice(std::move(printer), a);
        static const char job[] = "Alignment test page";
        if (device->Escape(0, STARTDOC, sizeof job - 1, job, nullptr) <= 0)
            return false;
        device->OnPaint([=](QPainter* p) { PaintTestPage(p, res, paper, printable, name, a); });
        return device->Escape(0, ENDDOC, 0, nullptr, nullptr) > 0;
    }

    /* ---- the Alignment page of the Print dialog -------------------- */
    namespace
    {
        class AlignmentPage : public QWidget
        {
        public:
            explicit AlignmentPage(QPrintDialog* d) : dialog(d)
            {
                setObjectName(QStringLiteral("alignmentPage"));
                /* the program's page in Qt's dialog keeps the program's look */
                setPalette(ProgramPalette());
                setAutoFillBackground(true);
                setWindowTitle(QStringLiteral("Alignment"));   /* the tab's title */

                /* short lines without wrapping: the dialog's option
                   pages are small, and wrapped labels get squeezed */
                auto intro = new QLabel(QStringLiteral("Moves everything printed on this printer, for labels that miss their stickers."));
                printerLabel = new QLabel;
                printerLabel->setObjectName(QStringLiteral("alignPrinter"));

                right = Spin(QStringLiteral("alignRight"));
                down = Spin(QStringLiteral("alignDown"));
                auto form = new QFormLayout;
                form->addRow(QStringLiteral("Move right by:"), Row(right, QStringLiteral("(negative: to the left)")));
                form->addRow(QStringLiteral("Move down by:"), Row(down, QStringLiteral("(negative: up)")));

                auto test = new QPushButton(QStringLiteral("Print Alignment Test Page"));
                test->setObjectName(QStringLiteral("alignTestPage"));
                test->setAutoDefault(false);
                auto hint = new QLabel(QStringLiteral("Its crosses lie 1 inch from the corners: correct the offsets by how far they are off."));
                status = new QLabel;
                status->setObjectName(QStringLiteral("alignStatus"));
                status->setWordWrap(true);

                auto box = new QVBoxLayout(this);
                box->addWidget(intro);
                box->addWidget(printerLabel);
                box->addLayout(form);
                auto buttons = new QHBoxLayout;
                buttons->addWidget(test);
                buttons->addStretch();
                box->addLayout(buttons);
                box->addWidget(hint);
                box->addWidget(status);
                box->addStretch();
                printerLabel->setText(QStringLiteral("Printer: %1").arg(QString::fromLatin1(PdfKey)));
                status->setText(QStringLiteral("The test page was written to the folder of the output file."));
                setMinimumSize(sizeHint());
                status->clear();

                printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
                if (printers)
                    connect(printers, &QComboBox::currentIndexChanged, this, [this] { Load(); });
                connect(test, &QPushButton::clicked, this, [this] { PrintTestPage(); });
                Load();
            }

            PrinterAlignment Values() const { return PrinterAlignment{ right->value(), down->value() }; }

        private:
            static QSpinBox* Spin(const QString& name)
            {
                auto s = new QSpinBox;
                s->setObjectName(name);
                s->setRange(-MaxAlignmentOffset, MaxAlignmentOffset);
                s->setSuffix(QStringLiteral(" /100 inch"));
                return s;
            }

            static QWidget* Row(QSpinBox* spin, const QString& note)
            {
                auto w = new QWidget;
                auto h = new QHBoxLayout(w);
                h->setContentsMargins(0, 0, 0, 0);
                h->addWidget(spin);
                h->addWidget(new QLabel(note));
                h->addStretch();
                return w;
            }

            QString ChosenKey() const { return ChosenPrinterKey(dialog); }

            void Load()
            {
                key = ChosenKey();
                PrinterAlignment a = ReadPrinterAlignment(key);
                right->setValue(a.x);
                down->setValue(a.y);
                printerLabel->setText(QStringLiteral("Printer: %1").arg(key));
                status->clear();
            }

            /* The PDF printer's test page goes beside the file the job
               is to be written to, not over it. */
            QString TestPageFile() const
            {
                QString job = dialog->printer()->outputFileName();
                if (auto edit = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
                    if (!edit->text().isEmpty())
                        job = edit->text();
                QString dir = job.isEmpty() ? QDir::homePath() : QFileInfo(job).absolutePath();
                return QDir(dir).filePath(QStringLiteral("alignment-test.pdf"));
            }

            void PrintTestPage()
            {
                QString file = TestPageFile();
                bool pdf = key == QLatin1String(PdfKey);
                bool ok = PrintAlignmentTestPage(AlignmentTestPrinter(key, *dialog->printer(), file), Values());
                if (!ok)
                    status->setText(QStringLiteral("The test page could not be printed on %1.").arg(key));
                else if (pdf)
                    status->setText(QStringLiteral("The test page was written to %1.").arg(file));
                else
                    status->setText(QStringLiteral("The test page was sent to %1.").arg(key));
            }

            QPrintDialog* dialog;
            QComboBox*    printers = nullptr;
            QLabel*       printerLabel;
            QLabel*       status;
            QSpinBox*     right;
            QSpinBox*     down;
            QString       key;
        };
    }

    QString ChosenPrinterKey(QPrintDialog* dialog)
    {
        auto printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        if (!printers)
            return AlignmentKey(*dialog->printer());
        QString text = printers->currentText();
        if (QPrinterInfo::availablePrinterNames().contains(text))
            return text;
        return QString::fromLatin1(PdfKey);
    }

    bool AlignmentPageValues(QPrintDialog* dialog, PrinterAlignment* a)
    {
        auto page = dynamic_cast<AlignmentPage*>(dialog->findChild<QWidget*>(QStringLiteral("alignmentPage")));
        if (!page)
            return false;
        *a = page->Values();
        return true;
    }

    void AddAlignmentPage(QPrintDialog* dialog)
    {
        dialog->setOptionTabs({ new AlignmentPage(dialog) });
    }

    void SaveAlignmentPage(QPrintDialog* dialog, const QString& key)
    {
        auto page = dynamic_cast<AlignmentPage*>(dialog->findChild<QWidget*>(QStringLiteral("alignmentPage")));
        if (!page)
            return;
        PrinterAlignment now = page->Values();
        PrinterAlignment stored = ReadPrinterAlignment(key);
        if (now.x != stored.x || now.y != stored.y)
            WritePrinterAlignment(key, now);
    }
}
