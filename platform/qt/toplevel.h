/*-----------------------------------------------------------------
   toplevel.h -- what a frame's or a dialog's Qt window tells its
                 window: a close request, a change of activation, and
                 the size a maximised window was given
  -----------------------------------------------------------------*/
#pragma once

#include <QCloseEvent>
#include <QEvent>
#include <QResizeEvent>

#include "layer.h"

namespace layer
{
    /* A top-level window gained (or lost) the activation: a frame's
       procedure gets WM_ACTIVATE; a dialog gives the focus back to the
       control that had it last. */
    void Activated(HWND hwnd, bool active);

    /* The Qt window of a frame (Base = QMainWindow) or of a dialog
       (Base = QWidget). */
    template <class Base>
    class TopLevelWidget : public Base
    {
    public:
        HWND hwnd = 0;

        using Base::Base;

    protected:
        void closeEvent(QCloseEvent* e) override
        {
            /* The system menu's Close: the window decides. */
            e->ignore();
            if (Win(hwnd))
                SendMessage(hwnd, WM_CLOSE, 0, 0);
        }

        void changeEvent(QEvent* e) override
        {
            Base::changeEvent(e);
            if (e->type() == QEvent::ActivationChange)
                Activated(hwnd, this->isActiveWindow());
        }

        /* Where the window manager puts a maximised window of ours:
           the next one is laid out for it from the start. */
        void resizeEvent(QResizeEvent* e) override
        {
            Base::resizeEvent(e);
            if (this->isVisible() && this->isMaximized())
                NoteMaximisedArea(this->size());
        }
    };
}
