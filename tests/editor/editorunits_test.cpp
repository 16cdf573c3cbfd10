/*-----------------------------------------------------------------
   editorunits_test.cpp -- the display font at 2 pixels per dialog
                           unit both ways (a system font 16 high and
                           8 wide): line 258 is 288 x 20 pixels, so
                           the font is 14 high (20 - 20 / 3, less than
                           16), 6 wide (288 / 46) and of weight 800
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include "editorrun.h"

TEST(EditorUnits, TheDisplayFontOfAStandardLineAtTwoPixelsPerUnit)
{
    for (short layout : { IndxQC, IndxHIGHLAND, IndxMEMOREX, IndxBONUS })
    {
        RunEditor(layout, { [](HWND dlg) {
            RECT r;
            GetWindowRect(GetDlgItem(dlg, IDC_STDLINE), &r);
            EXPECT_EQ(r.right - r.left, 288);
            EXPECT_EQ(r.bottom - r.top, 20);
            EXPECT_EQ(tm.tmHeight, 16);
            EXPECT_EQ(Displaylf.lfHeight, 14);
            EXPECT_EQ(Displaylf.lfWidth, 6);
            EXPECT_EQ(Displaylf.lfWeight, 800);
            EXPECT_EQ(labw, 288);
            EXPECT_EQ(CW, 6);
            /* the position list's columns: at least 2w or 2w + w/2 with
               w = 8, and as wide as its widest number needs */
            int n = (int)SendDlgItemMessage(dlg, IDC_POSITIONS, LB_GETCOUNT, 0, 0);
            EXPECT_GE(TestListColumnWidth(GetDlgItem(dlg, IDC_POSITIONS)), n <= 9 ? 16 : 20);
            for (const std::string& cut : TestClippedTexts(dlg))
                EXPECT_EQ(cut.find("control 201 entry"), std::string::npos) << cut;
            SendMessage(dlg, WM_COMMAND, IDC_QUIT, 0);
        } });
    }
}
