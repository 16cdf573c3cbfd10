/*-----------------------------------------------------------------
   setsrun.h -- opening the label editor as the main window does and
                driving it step by step from inside its modal loop

   A step runs once the loop has handled what was queued before it
   and Qt has delivered what was pending, so it sees the effects of
   the step before it. Commands are sent to the dialog as its
   buttons and lists send them.
  -----------------------------------------------------------------*/
#pragma once

#include <functional>
#include <memory>

#include "setshelp.h"
#include "common/program.h"
#include "common/closing.h"

#include "catalogue/catalogue.h"
#include "catalogue/program.h"
#include "editor/editor.h"
#include "labels/editcmds.h"
#include "labels/labelfiles.h"
#include "labels/labelstore.h"
#include "labels/sheeteditor.h"

using EditorStep = std::function<void(HWND)>;

namespace setsrun
{
    inline void Schedule(std::shared_ptr<std::vector<EditorStep>> steps, size_t i)
    {
        TestAfter(0, [steps, i]() {
            MSG m;
            if (PeekMessage(&m, 0, 0, 0, PM_NOREMOVE))
            {
                Schedule(steps, i);
                return;
            }
            TestPump();
            if (PeekMessage(&m, 0, 0, 0, PM_NOREMOVE))
            {
                Schedule(steps, i);
                return;
            }
            HWND dlg = TestTopDialog();
            if (i < steps->size())
            {
                (*steps)[i](dlg);
                Schedule(steps, i + 1);
            }
            else if (IsWindow(dlg))
                CancelDiscarding(dlg);
        });
    }
}


/* Opens the editor of a layout and runs the steps inside its loop;
   the last step is followed by the editor's cancel command. */
inline int RunEditor(short layout, std::vector<EditorStep> steps)
{
    PrepareProgram();
    LBindex = layout;
    setsrun::Schedule(std::make_shared<std::vector<EditorStep>>(std::move(steps)), 0);
    return DialogBox(hInstance, EditorTemplateName(layout), 0, PRINTBOOKPROC);
}

/* ---- acting as the user ------------------------------------------ */

inline void Command(HWND dlg, int id)
{
    SendMessage(dlg, WM_COMMAND, (WPARAM)id, MAKELPARAM(GetDlgItem(dlg, id), 0));
}

/* Selects position p (0-based) in 201, as a click does. */
inline void SelectPosition(HWND dlg, int p)
{
    SendDlgItemMessage(dlg, 201, LB_SETCURSEL, (WPARAM)p, 0);
    Command(dlg, 201);
}

/* Puts the lines into the edit fields of the shown label (the rest
   empty) and stores them with "Save This Label". */
inline void StoreAt(HWND dlg, int p, std::vector<std::string> lines)
{
    SelectPosition(dlg, p);
    for (int j = 0; j < SheetOf(LBindex).lines.count; j++)
        SetWindowText(GetDlgItem(dlg, 255 + j), j < (int)lines.size() ? lines[j].c_str() : "");
    Command(dlg, 251);
}

inline std::vector<std::string> ComboItems(HWND dlg, int id)
{
    std::vector<std::string> out;
    int n = (int)SendDlgItemMessage(dlg, id, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++)
    {
        char buf[300] = {};
        if (SendDlgItemMessage(dlg, id, CB_GETLBTEXTLEN, (WPARAM)i, 0) < (LRESULT)sizeof buf)
            SendDlgItemMessage(dlg, id, CB_GETLBTEXT, (WPARAM)i, (LPARAM)buf);
        out.push_back(buf);
    }
    return out;
}

inline bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != 0; }

/* ---- the store ----------------------------------------------------- */

inline std::string Buffer(int p) { return std::string(Labelptrs[p], (size_t)StoreLines * MAXCHARS); }
inline std::vector<short> CountsOf(int p) { return std::vector<short>(Counts[p], Counts[p] + StoreLines); }

/* Everything the store holds */
inline std::string Snapshot()
{
    std::string s;
    for (int p = 0; p < StorePositions; p++)
        s += Buffer(p) + std::string((const char*)Counts[p], (size_t)StoreLines * sizeof(short));
    return s;
}

/* ---- label-set files, from the format ------------------------------ */

/* One position's block: its count fields (0..9 as the digit and a
   zero byte, 10..42 as two digits), then the line texts. */
inline std::string Block(const std::vector<std::string>& lines, int L)
{
    std::string fields, text;
    for (int j = 0; j < L; j++)
    {
        std::string line = j < (int)lines.size() ? lines[j] : std::string();
        if (line.empty())
            line = " ";
        int c = (int)line.size();
        if (c < 10)
            fields += std::string(1, (char)('0' + c)) + '\0';
        else
            fields += std::string(1, (char)('0' + c / 10)) + (char)('0' + c % 10);
        text += line;
    }
    return fields + text;
}

inline std::string EmptyBlock(int L) { return Repeat(Bytes("0\0", 2), L); }
