/*-----------------------------------------------------------------
   testsupport_drop.cpp -- files dropped on a control, as the desktop
                           drops them: a drag entering, moving and
                           dropping with the files' URLs
  -----------------------------------------------------------------*/
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include "layer.h"
#include "convert.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace layer;

// Sends an enter, a move and a drop straight to the widget, so no real drag or pointer takes part.
// A control without a widget, or a refused enter, gives false; after that the result is the drop's
// own acceptance.
bool TestDropFiles(HWND control, const std::vector<std::string>& paths, int item)
{
    Window* w = Win(control);
    if (!w || !w->widget)
        return false;
    QWidget* target = w->widget;
    // A scroll area gets its drag and mouse events through its viewport, and the points below are
    // in viewport coordinates.
    if (auto area = qobject_cast<QAbstractScrollArea*>(target))
        target = area->viewport();

    // The three events only point at data, so it has to outlive them all.
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& p : paths)
        urls << QUrl::fromLocalFile(QFile::decodeName(QByteArray(p.c_str())));
    data.setUrls(urls);

    QPoint at = target->rect().center();
    auto list = qobject_cast<QListWidget*>(w->widget.data());
    // An item outside 0 to count - 1, or a control that is no QListWidget, keeps the centre point.
    if (list && item >= 0 && item < list->count())
        at = list->visualItemRect(list->item(item)).center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    TestPump();
    return drop.isAccepted();
}

void TestContextMenu(HWND list)
{
    Window* w = Win(list);
    if (!w || !w->widget)
    {
        ADD_FAILURE() << "no list to click on";
        return;
    }
    QWidget* target = w->widget;
    if (auto area = qobject_cast<QAbstractScrollArea*>(target))
        target = area->viewport();
    QPoint at = target->rect().center();
    // If the handler runs its menu with exec(), sendEvent() returns only once the menu closes, so
    // TestAnswerPopupMenu() has to be called first.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &click);
    TestPump();
}

// choose is copied into the poll, but items is kept as a pointer: the vector must live until a
// menu has been answered.
void TestAnswerPopupMenu(std::string choose, std::vector<std::string>* items)
{
    TestPoll("a popup menu to answer", [choose, items]() {
        auto menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        QAction* pick = nullptr;
        if (items)
            items->clear();
        for (QAction* a : menu->actions())
        {
            if (a->isSeparator())
                continue;
            // No mnemonic ampersand is stripped before the comparison. Where two items have the
            // same text, the last one is picked.
            std::string text = ToAnsi(a->text()).toStdString();
            if (items)
                items->push_back(text);
            if (text == choose)
                pick = a;
        }
        // Without a match the menu is closed, so that a caller waiting in it goes on; items still
        // holds the texts it offered.
        if (!pick)
        {
            menu->close();
            return true;
        }
        /* as a click on the item: the menu takes it and closes */
        menu->setActiveAction(pick);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &enter);
        return true;
    });
}
