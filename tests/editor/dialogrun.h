/*-----------------------------------------------------------------
   dialogrun.h -- running a modal dialog in a test and driving it from
                  inside its loop, one step at a time

   A step runs once the loop has handled everything queued before it
   (typed keys, posted messages) and Qt has delivered what was
   pending (activation, focus): so a step sees the effect of the keys
   that the step before it typed.
  -----------------------------------------------------------------*/
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform.h"
#include "testsupport.h"
#include "common/closing.h"

using DialogStep = std::function<void(HWND)>;

namespace dialogrun
{
    struct Run
    {
        std::vector<DialogStep> steps;
        bool over = false;              /* DialogBox has returned: nothing more runs */
    };

    inline void Schedule(std::shared_ptr<Run> run, size_t i)
    {
        TestAfter(0, [run, i]() {
            if (run->over)
                return;
            MSG m;
            if (PeekMessage(&m, 0, 0, 0, PM_NOREMOVE))
            {
                Schedule(run, i);           /* the loop has work queued: after it */
                return;
            }
            TestPump();
            if (run->over)
                return;
            if (PeekMessage(&m, 0, 0, 0, PM_NOREMOVE))
            {
                Schedule(run, i);
                return;
            }
            HWND dlg = TestTopDialog();
            if (i < run->steps.size())
            {
                run->steps[i](dlg);
                Schedule(run, i + 1);
            }
            else if (IsWindow(dlg))
                CancelDiscarding(dlg);   /* a test that forgot to end it */
        });
    }
}

/* Runs the dialog of template `name` with `proc`, as a modal dialog
   of `owner` (none unless given), and the steps inside its loop;
   answers the DialogBox result. The last step should end the dialog;
   if it does not, the dialog is cancelled. */
inline int RunDialogSteps(const char* name, DLGPROCFN proc, std::vector<DialogStep> steps, HWND owner = 0)
{
    auto run = std::make_shared<dialogrun::Run>();
    run->steps = std::move(steps);
    dialogrun::Schedule(run, 0);
    int result = DialogBox(0, name, owner, proc);
    run->over = true;
    return result;
}

/* ---- reading a dialog ----------------------------------------- */
inline std::string TextOf(HWND dlg, int id)
{
    char buf[300] = {};
    GetWindowText(GetDlgItem(dlg, id), buf, sizeof buf);
    return buf;
}

inline std::vector<std::string> ListItems(HWND dlg, int id)
{
    std::vector<std::string> out;
    int n = (int)SendDlgItemMessage(dlg, id, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++)
    {
        char buf[64] = {};
        SendDlgItemMessage(dlg, id, LB_GETTEXT, (WPARAM)i, (LPARAM)buf);
        out.push_back(buf);
    }
    return out;
}

inline bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != 0; }

