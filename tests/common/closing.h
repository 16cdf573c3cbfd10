/*-----------------------------------------------------------------
   closing.h -- ending an editor run whose labels were never saved

   Closing the editor asks about a changed label and about labels not
   saved in a set. A run that ends by cancelling the editor without a
   step of its own for that answers every such question No, so the
   editor closes as it would for a user who chose to discard.
  -----------------------------------------------------------------*/
#pragma once

#include "platform.h"
#include "testsupport.h"

/* Answers No to each box that opens over dlg until dlg is gone; the
   rounds bound the wait (every 10 ms, 20 s in all). */
inline void AnswerNoUntilClosed(HWND dlg, int rounds = 2000)
{
    TestAfter(10, [dlg, rounds]() {
        if (rounds <= 0 || !IsWindow(dlg))
            return;
        if (TestModalBoxOpen())
            TestAnswerMessageBox(IDNO);
        AnswerNoUntilClosed(dlg, rounds - 1);
    });
}

/* The editor's cancel command, with the questions it may ask answered No. */
inline void CancelDiscarding(HWND dlg)
{
    AnswerNoUntilClosed(dlg);
    SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
}
