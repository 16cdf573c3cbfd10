/*-----------------------------------------------------------------
   testsupport_preview.cpp -- the test helpers for the Print dialog's
                              preview: its button, and what the
                              preview window shows
  -----------------------------------------------------------------*/
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "layer.h"
#include "printer.h"
#include "testinternal.h"
#include "testsupport.h"

namespace
{
    // Hidden dialogs stay in topLevelWidgets() until they are deleted, so the visibility test
    // keeps an already closed one from being taken.
    QPrintDialog* OpenPrintDialog()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto d = qobject_cast<QPrintDialog*>(w); d && d->isVisible())
                return d;
        return nullptr;
    }

    TestImage Grab(QWidget* w)
    {
        TestPump();
        return ToTestImage(w->grab().toImage());
    }

    // QRect::right() and bottom() name the last pixel inside, while a RECT ends one past it. A
    // QRect at 10, 20 of size 100 x 50 has right() 109 and bottom() 69, and becomes { 10, 20, 110,
    // 70 }.
    RECT ToRect(const QRect& r)
    {
        return RECT{ r.left(), r.top(), r.right() + 1, r.bottom() + 1 };
    }
}

// Without an open print dialog the result comes back as constructed. The other buttons' shortcuts
// are gathered next to the preview button's own, so a caller can look for a clash; buttons without
// a shortcut add nothing.
TestPreviewButton TestReadPreviewButton()
{
    TestPreviewButton v;
    QPrintDialog* d = OpenPrintDialog();
    if (!d)
        return v;
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
    {
        if (b->objectName() == QLatin1String("previewButton"))
        {
            v.found = true;
            v.text = b->text().toStdString();
            v.shortcut = b->shortcut().toString().toStdString();
        }
        else if (!b->shortcut().isEmpty())
            v.others.push_back(b->shortcut().toString().toStdString());
    }
    return v;
}

std::vector<TestShownWindow> TestShownWindows()
{
    std::vector<TestShownWindow> out;
    for (QWidget* w : QApplication::topLevelWidgets())
    {
        Qt::WindowType type = w->windowType();
        // The type is compared as a whole, not tested as a bit: popups, tool windows and tooltips
        // also contain the Qt::Window bit and would otherwise be listed.
        if (!w->isVisible() || !(type == Qt::Window || type == Qt::Dialog))
            continue;
        /* On a test screen a maximised window's client area is the
           screen, as a window manager puts it at its area's corner:
           the offscreen platform's frame around it is none of a
           window manager's, nor the place it moves the window to. */
        QRect a = layer::ScreenArea(w);
        bool maximised = w->property("quenlo_maximised").toBool() && layer::Metrics().fixedScreen;
        // size() leaves the window frame out, whereas frameGeometry() takes it in.
        QRect f = maximised ? QRect(a.topLeft(), w->size()) : w->frameGeometry();
        auto ref = [](const QColor& c) { return RGB(c.red(), c.green(), c.blue()); };
        out.push_back({ w->windowTitle().toStdString(), ToRect(f), ToRect(a), ref(w->palette().color(QPalette::Window)),
                        ref(w->palette().color(QPalette::WindowText)) });
    }
    return out;
}

// The palette is set for the whole application and stays until it is set again, so a test that
// turns it dark has to call this with false afterwards. That brings back the style's standard
// palette, not whichever one was in force before.
void TestDarkDesktop(bool dark)
{
    if (!dark)
    {
        QApplication::setPalette(QApplication::style()->standardPalette());
        return;
    }
    QPalette p(QColor(53, 53, 53), QColor(42, 42, 42));
    // The disabled group is left out and keeps the colours QPalette derives from the button and
    // window colours above.
    for (QPalette::ColorGroup g : { QPalette::Active, QPalette::Inactive })
    {
        p.setColor(g, QPalette::Base, QColor(30, 30, 30));
        p.setColor(g, QPalette::AlternateBase, QColor(45, 45, 45));
        p.setColor(g, QPalette::Text, QColor(230, 230, 230));
        p.setColor(g, QPalette::WindowText, QColor(230, 230, 230));
        p.setColor(g, QPalette::ButtonText, QColor(230, 230, 230));
        p.setColor(g, QPalette::Highlight, QColor(90, 130, 200));
        p.setColor(g, QPalette::HighlightedText, QColor(255, 255, 255));
    }
    QApplication::setPalette(p);
}

// The poll is set up before the button is clicked, because a preview run modally holds click()
// until it closes. The poll reads the open preview and then accepts it, which lets click() return.
// It writes to the local v by reference, so it must be done before this function ends.
TestPreviewView TestPreviewFromPrintDialog(int pageDpi)
{
    TestPreviewView v;
    QPrintDialog* d = OpenPrintDialog();
    QPushButton* button = d ? d->findChild<QPushButton*>(QStringLiteral("previewButton")) : nullptr;
    if (!button)
        return v;

    TestPoll("the preview window", [&v, pageDpi]() {
        auto w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        const layer::PreviewPage* page = layer::OpenPreviewPage();
        // Returning false leaves v untouched until both the preview window and its page are there.
        if (!w || w->objectName() != QLatin1String("printPreview") || !page)
            return false;
        v.found = true;
        v.title = w->windowTitle().toStdString();
        v.printer = page->printer.toStdString();
        v.resolution = page->resolution;
        v.paperWidth = page->paper.width();
        v.paperHeight = page->paper.height();
        v.printable = ToRect(page->printable);
        v.shiftX = page->shift.x();
        v.shiftY = page->shift.y();
        v.answer = page->answer;
        // The page's contents are copied into the test's own types, so the result does not depend
        // on the page once the preview closes.
        for (const layer::PreviewLine& l : page->lines)
            v.lines.push_back({ l.x, l.y, l.text.toStdString(), l.height, l.escapement, l.width });
        for (const layer::PreviewBox& b : page->outlines)
            v.outlines.push_back({ b.row, b.column, b.line, b.position, ToRect(b.rect) });
        for (const layer::PreviewLabel& l : page->labels)
            v.labels.push_back({ l.row, l.column, l.position, l.corner, ToRect(l.rect) });
        for (const layer::PreviewBox& b : page->tooLong)
            v.tooLong.push_back({ b.row, b.column, b.line, b.position, ToRect(b.rect) });
        for (const QString& n : page->notes)
            v.notes.push_back(n.toStdString());
        if (auto note = w->findChild<QLabel*>(QStringLiteral("previewNote")))
        {
            v.noteShown = note->text().toStdString();
            v.noteVisible = note->isVisible();
        }
        // The cast keeps the fraction: 150 for pageDpi on a page of resolution 600 gives 0.25,
        // where whole numbers would give 0.
        double scale = pageDpi / static_cast<double>(page->resolution);
        v.page = ToTestImage(layer::RenderPreview(*page, scale, false));
        v.marked = ToTestImage(layer::RenderPreview(*page, scale, true));
        auto picture = w->findChild<QLabel*>(QStringLiteral("previewPage"));
        // This picture has to be taken before the click below, which may change what the window
        // shows.
        v.window = Grab(w);
        if (auto actual = w->findChild<QPushButton*>(QStringLiteral("previewActual")))
        {
            actual->click();
            v.windowActual = Grab(w);
            // Read after the grab, whose pump lets the window settle. The pixmap's width without
            // the screen's pixel ratio, divided by the paper's width, is the scale: 600 over 2400
            // gives 0.25.
            if (picture && !picture->pixmap().isNull())
                v.actualScale = picture->pixmap().deviceIndependentSize().width() / page->paper.width();
        }
        if (QScreen* screen = w->screen())
            v.screenDpi = screen->physicalDotsPerInchX();
        // Listed before accept(), while the preview is still visible and so still counted.
        v.shown = TestShownWindows();
        w->accept();
        return true;
    });
    button->click();
    return v;
}
