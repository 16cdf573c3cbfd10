/*-----------------------------------------------------------------
   testsupport_drop.cpp -- files dropped on a control, as the desktop
                           drops them: a drag entering, moving and
                           dropping with the files' URLs
  -----------------------------------------------------------------*/
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include "layer.h"
#include "testsupport.h"

using namespace layer;

// Plays a file drop by sending the control a drag enter, a move and a drop in that order, and
// returns whether the drop was accepted.
bool TestDropFiles(HWND control, const std::vector<std::string>& paths)
{
    Window* w = Win(control);
    if (!w || !w->widget)
        return false;
    QWidget* target = w->widget;
    // A scroll area receives drag events through its viewport, not on its outer frame.
    if (auto area = qobject_cast<QAbstractScrollArea*>(target))
        target = area->viewport();

    // The events hold a pointer to this local object; sendEvent returns after handling, so it
    // outlives all three.
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& p : paths)
        urls << QUrl::fromLocalFile(QFile::decodeName(QByteArray(p.c_str())));
    data.setUrls(urls);

    QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // A target that refuses the enter event gets no move or drop, as in a real drag.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    // Lets work the drop has queued run before the caller looks at the result.
    TestPump();
    return drop.isAccepted();
}
