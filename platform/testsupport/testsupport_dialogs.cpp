/*-----------------------------------------------------------------
   testsupport_dialogs.cpp -- test helpers for dialogs, edit controls
                              and lists, on Qt
  -----------------------------------------------------------------*/
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include "convert.h"
#include "layer.h"
#include "testsupport.h"

using namespace layer;

static QImage Render(QWidget* w)
{
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    w->render(&img);
    return img;
}

bool TestEditScrolled(HWND hwnd)
{
    Window* w = Win(hwnd);
    auto e = w ? qobject_cast<QLineEdit*>(w->widget.data()) : nullptr;
    if (!e)
        return false;
    /* read-only hides the cursor, so only the text is compared */
    bool readOnly = e->isReadOnly();
    int cursor = e->cursorPosition();
    e->setReadOnly(true);
    e->setCursorPosition(0);
    QImage atStart = Render(e);
    e->setCursorPosition(e->text().size());
    QImage atEnd = Render(e);
    e->setCursorPosition(cursor);
    e->setReadOnly(readOnly);
    return atStart != atEnd;
}

void TestTypeUnicode(const char* utf8)
{
    for (QChar c : QString::fromUtf8(utf8))
    {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            if (Window* f = Win(GetFocus()); f && f->widget)
                target = f->widget;
        if (!target)
            return;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &release);
    }
}

void TestSetClipboard(const char* utf8)
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8));
}

std::string TestClipboard()
{
    return QGuiApplication::clipboard()->text().toUtf8().toStdString();
}

int TestListColumnWidth(HWND hwnd)
{
    Window* w = Win(hwnd);
    auto l = w ? qobject_cast<QListWidget*>(w->widget.data()) : nullptr;
    return l ? l->gridSize().width() : -1;
}

bool TestFrameHasSystemMenu(HWND hwnd)
{
    Window* w = Win(TopLevelOf(hwnd));
    if (!w || !w->widget)
        return false;
    Qt::WindowFlags f = w->widget->windowFlags();
    return (f & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)) != 0;
}

bool TestFrameHasCaption(HWND hwnd)
{
    Window* w = Win(TopLevelOf(hwnd));
    return w && w->widget && (w->widget->windowFlags() & Qt::WindowTitleHint);
}
