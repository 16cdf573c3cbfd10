/*-----------------------------------------------------------------
   printjob_test.cpp -- a label sheet printed on a recording driver:
                        where every line goes, how lines shrink and
                        turn, the escapes of a job, cancelling and
                        abandoning it, the cancel dialog

   The recording driver has 100 units per inch, a letter page of
   850 x 1100 (landscape 1100 x 850) and a printing offset of
   25 x 25. Its text extent is n x lfHeight / 2 unless a test says
   otherwise. The expected places are worked out by hand from the
   layout tables (trunc of the exact products).
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include "printhelp.h"

using namespace printhelp;

namespace
{
    struct PrintJobTest : ::testing::Test
    {
        HWND owner = 0;
        TestPrinterSetup setup;
        std::shared_ptr<std::vector<TestPrinterCall>> log;

        void SetUp() override
        {
            SetDeviceEntry("Label Recorder,REC,LPT1:");
            OneFont("DejaVu Sans");
            owner = MakeOwner();
            ASSERT_NE(owner, 0);
        }

        void TearDown() override
        {
            TestUnregisterPrinterDriver("REC");
            if (IsWindow(owner))
                DestroyWindow(owner);
            ReleaseLabelStore();
            RemoveWinIni();
            TestPump();
        }

        /* Registers the driver as set up so far and prints. */
        int Print(short layout)
        {
            log = TestRegisterPrinterDriver("REC", setup);
            return PrintPage(owner, layout);
        }

        std::vector<TestPrinterCall> TextOuts() const { return Calls(*log, "TextOut"); }
    };

    const char* ShortLine(int, int) { return "Disk"; }

    /* 42 characters: 273 wide at 13, 252 at 12, 231 at 11 */
    const char* const Long42 = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOP";
}

/* Part of the worked example: every line of a full portrait letter
   sheet, row by row, at (Xs[c], Ys[r] + 22 l), and the job's escapes. */
TEST_F(PrintJobTest, QualityCheckedSheetLandsAtTheWorkedPlaces)
{
    FillSheet(IndxQC, [](int p, int l) -> const char* {
        static char text[MAXLABELS][MAXLINES][16];
        std::snprintf(text[p][l], sizeof text[p][l], "p%dl%d", p, l);
        return text[p][l];
    });
    ASSERT_EQ(Print(IndxQC), 1);

    const int Xs[] = { 118, 421 }, Ys[] = { 71, 374, 677 };
    auto outs = TextOuts();
    ASSERT_EQ(outs.size(), 6u * 8u);
    size_t k = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            for (int l = 0; l < 8; ++l, ++k)
            {
                char want[8];
                std::snprintf(want, sizeof want, "p%dl%d", r * 2 + c, l);
                EXPECT_EQ(outs[k].text, want);
                EXPECT_EQ(outs[k].a, Xs[c]) << want;
                EXPECT_EQ(outs[k].b, Ys[r] + 22 * l) << want;
                EXPECT_EQ(outs[k].font.lfHeight, 13) << want;
                EXPECT_EQ(outs[k].font.lfEscapement, 0) << want;
                EXPECT_STREQ(outs[k].font.lfFaceName, "DejaVu Sans");
            }

    EXPECT_EQ(Escapes(*log), (std::vector<int>{ SETABORTPROC, GETPHYSPAGESIZE, GETPRINTINGOFFSET,
                                                 STARTDOC, NEWFRAME, ENDDOC }));
    for (const auto& e : Calls(*log, "Escape"))
        EXPECT_GT(e.b, 0) << "escape " << e.a;
    EXPECT_EQ(Calls(*log, "Escape")[3].text, "Print1: Printing");
    auto sent = Calls(*log, "Sent");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].a, 1);          /* one page */
    EXPECT_EQ(sent[0].b, 48);         /* with every line on it */
    EXPECT_EQ(log->back().what, "DeleteDC");
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(hDlgPrint));
}

/* A position never filled prints nothing but keeps its place. */
TEST_F(PrintJobTest, EmptyPositionsStillCount)
{
    FillSheet(IndxQC, [](int p, int l) -> const char* { return p != 3 ? nullptr : l == 1 ? "" : "only"; });
    ASSERT_EQ(Print(IndxQC), 1);
    auto outs = TextOuts();
    ASSERT_EQ(outs.size(), 8u);
    for (int l = 0; l < 8; ++l)
    {
        EXPECT_EQ(outs[l].a, 421);
        EXPECT_EQ(outs[l].b, 374 + 22 * l);
    }
    /* the lines the user left empty are stored blanks and print */
    EXPECT_EQ(outs[1].text, " ");
}

TEST_F(PrintJobTest, EmptySheetSendsAnEmptyPage)
{
    AllocLabelStore(NumPositions(IndxQC), NumFullSpaces[IndxQC]);
    ASSERT_EQ(Print(IndxQC), 1);
    EXPECT_TRUE(TextOuts().empty());
    EXPECT_EQ(Escapes(*log), (std::vector<int>{ SETABORTPROC, GETPHYSPAGESIZE, GETPRINTINGOFFSET,
                                                 STARTDOC, NEWFRAME, ENDDOC }));
    auto sent = Calls(*log, "Sent");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].a, 1);
    EXPECT_EQ(sent[0].b, 0);
}

/* Each line starts at full size and shrinks only as far as it must. */
TEST_F(PrintJobTest, EachLineShrinksOnItsOwn)
{
    FillSheet(IndxQC, [](int p, int l) -> const char* {
        if (p != 0) return nullptr;
        return l == 0 ? Long42 : "short";
    });
    face = 0;
    LogFontPtr[0]->lfWeight = FW_BOLD;
    LogFontPtr[0]->lfItalic = 1;
    ASSERT_EQ(Print(IndxQC), 1);

    auto outs = TextOuts();
    ASSERT_EQ(outs.size(), 8u);
    EXPECT_EQ(outs[0].font.lfHeight, 11);
    EXPECT_EQ(outs[0].a, 118);
    EXPECT_EQ(outs[0].b, 71);
    for (int l = 1; l < 8; ++l)
        EXPECT_EQ(outs[l].font.lfHeight, 13);

    /* the long line measured at 13, 12, 11; the next at 13 again */
    auto ext = Calls(*log, "GetTextExtent");
    ASSERT_GE(ext.size(), 4u);
    EXPECT_EQ(ext[0].font.lfHeight, 13);
    EXPECT_EQ(ext[0].a, 273);
    EXPECT_EQ(ext[1].font.lfHeight, 12);
    EXPECT_EQ(ext[2].font.lfHeight, 11);
    EXPECT_EQ(ext[3].font.lfHeight, 13);
    EXPECT_EQ(ext[3].text, "short");

    /* the record keeps the last height, width 0, the editor's weight
       and slant */
    EXPECT_EQ(LogFontPtr[0]->lfHeight, 13);
    EXPECT_EQ(LogFontPtr[0]->lfWidth, 0);
    EXPECT_EQ(LogFontPtr[0]->lfEscapement, 0);
    EXPECT_EQ(LogFontPtr[0]->lfWeight, FW_BOLD);
    EXPECT_EQ(LogFontPtr[0]->lfItalic, 1);
    EXPECT_EQ(outs[0].font.lfWeight, FW_BOLD);
    EXPECT_EQ(outs[0].font.lfItalic, 1);
}

/* A line that fits at no size: measured six times (13, 12, 11, 9,
   8, 7), shrunk once more (6), then the message and ABORTDOC; none of
   the page comes out, not even the labels before it. */
TEST_F(PrintJobTest, TooLongLineAbandonsThePage)
{
    FillSheet(IndxQC, [](int p, int l) -> const char* { return p == 5 && l == 7 ? "too long" : "fine"; });
    setup.extent = [](const LOGFONT&, const char* s, int n) { return std::string(s, n) == "too long" ? 1000 : 10; };
    HWND cancelDialog = 0;
    setup.beforeEscape = [&](int e) { if (e == STARTDOC) cancelDialog = hDlgPrint; };
    std::string title, text;
    TestAnswerMessageBox(IDOK, &title, &text);
    EXPECT_EQ(Print(IndxQC), 0);

    EXPECT_EQ(title, "PRINT");
    EXPECT_EQ(text, "Your labels can't be printed. At least 1 line is too long. ");
    std::vector<int> heights;
    for (const auto& e : Calls(*log, "GetTextExtent"))
        if (e.text == "too long")
            heights.push_back(e.font.lfHeight);
    EXPECT_EQ(heights, (std::vector<int>{ 13, 12, 11, 9, 8, 7 }));
    auto selects = Calls(*log, "SelectObject");
    EXPECT_EQ(selects[selects.size() - 2].font.lfHeight, 6);   /* then the old font again */
    EXPECT_EQ(LogFontPtr[face]->lfHeight, 6);

    EXPECT_EQ(TextOuts().size(), 5u * 8u + 7u);
    EXPECT_EQ(Escapes(*log), (std::vector<int>{ SETABORTPROC, GETPHYSPAGESIZE, GETPRINTINGOFFSET,
                                                 STARTDOC, ABORTDOC }));
    EXPECT_TRUE(Calls(*log, "Sent").empty());
    EXPECT_NE(cancelDialog, 0);
    EXPECT_FALSE(IsWindow(cancelDialog));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(log->back().what, "DeleteDC");
}

/* The width limit of a line, with a driver whose text is as wide as
   the test says: exactly the limit fits at full size, one unit more
   fits at no size. */
TEST_F(PrintJobTest, EveryLineHasItsWidthLimit)
{
    struct Case { short layout; short line; int limit; };
    const Case cases[] = {
        { IndxQC,       0, 249 },   /* 850 x 0.2941 */
        { IndxBASF,     3, 237 },   /* 850 x 0.2794, the page's height */
        { IndxTDK,      0, 137 },   /* 850 x 0.1617 */
        { IndxTDK,      1, 249 },
        { IndxVERBATIM, 10, 174 },  /* 850 x 0.2058 */
        { IndxVERBATIM, 9, 249 },
        { IndxKODAK,    10, 187 },  /* 850 x 0.2205 */
        { IndxKODAK,    9, 237 },   /* 850 x 0.2794 */
        { IndxSONY,     2, 237 },
        { Indx3M,       2, 237 },
        { IndxBONUS,    10, 249 },
    };
    for (const Case& k : cases)
        for (int extra = 0; extra <= 1; ++extra)
        {
            SCOPED_TRACE(testing::Message() << "layout " << k.layout << " line " << k.line << " +" << extra);
            FillSheet(k.layout, [&](int p, int l) -> const char* { return p == 0 && l == k.line ? "X" : (p == 0 ? "." : nullptr); });
            int wide = k.limit + extra;
            setup.extent = [wide](const LOGFONT&, const char* s, int n) { return std::string(s, n) == "X" ? wide : 1; };
            if (extra)
                TestAnswerMessageBox(IDOK);
            int result = Print(k.layout);
            EXPECT_EQ(result, extra ? 0 : 1);
            int measured = 0;
            for (const auto& e : Calls(*log, "GetTextExtent"))
                measured += e.text == "X";
            EXPECT_EQ(measured, extra ? 6 : 1);
            TestUnregisterPrinterDriver("REC");
        }
}

/* Landscape worked example: row 0 turned, climbing toward the top of
   the page from Ys[0]; row 1 upright. */
TEST_F(PrintJobTest, BasfTurnsRowZeroOnly)
{
    FillSheet(IndxBASF, ShortLine);
    ASSERT_EQ(Print(IndxBASF), 1);

    auto dlg = Calls(*log, "PrintDlg");
    ASSERT_EQ(dlg.size(), 1u);
    EXPECT_EQ(dlg[0].devmode.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(dlg[0].devmode.dmPaperSize, DMPAPER_LETTER);

    const int Xs[] = { 233, 520, 807 };
    auto outs = TextOuts();
    ASSERT_EQ(outs.size(), 6u * 7u);
    size_t k = 0;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            for (int l = 0; l < 7; ++l, ++k)
            {
                SCOPED_TRACE(testing::Message() << "row " << r << " column " << c << " line " << l);
                EXPECT_EQ(outs[k].font.lfHeight, 15);
                if (r == 0)
                {
                    EXPECT_EQ(outs[k].font.lfEscapement, 1800);
                    EXPECT_EQ(outs[k].a, Xs[c] + 237);
                    EXPECT_EQ(outs[k].b, 297 - 25 * l);
                }
                else
                {
                    EXPECT_EQ(outs[k].font.lfEscapement, 0);
                    EXPECT_EQ(outs[k].a, Xs[c]);
                    EXPECT_EQ(outs[k].b, 496 + 25 * l);
                }
            }
    /* reset after each complete row */
    EXPECT_EQ(LogFontPtr[face]->lfEscapement, 0);
}

/* With only the turned row filled the record still ends at 0: the
   reset follows the row, not the lines printed. */
TEST_F(PrintJobTest, MgmEndsUprightAfterATurnedRow)
{
    FillSheet(IndxMGM, [](int p, int) -> const char* { return p < 3 ? "up" : nullptr; });
    ASSERT_EQ(Print(IndxMGM), 1);
    for (const auto& o : TextOuts())
        EXPECT_EQ(o.font.lfEscapement, 1800);
    EXPECT_EQ(LogFontPtr[face]->lfEscapement, 0);
}

/* MEMOREX: lines 13 and 14 turned, their reference point at
   Xs[c] + trunc(249 x 0.95) and half a pitch down. */
TEST_F(PrintJobTest, MemorexTurnsLinesThirteenAndFourteen)
{
    FillSheet(IndxMEMOREX, [](int p, int) -> const char* { return p == 0 || p == 3 ? "m" : nullptr; });
    ASSERT_EQ(Print(IndxMEMOREX), 1);
    auto outs = TextOuts();
    ASSERT_EQ(outs.size(), 2u * 15u);
    const int X[] = { 119, 422 }, Y[] = { 15, 319 };   /* position 0: row 0 col 0; 3: row 1 col 1 */
    for (int p = 0; p < 2; ++p)
        for (int l = 0; l < 15; ++l)
        {
            const auto& o = outs[p * 15 + l];
            SCOPED_TRACE(testing::Message() << "label " << p << " line " << l);
            EXPECT_EQ(o.font.lfHeight, 9);
            if (l >= 13)
            {
                EXPECT_EQ(o.font.lfEscapement, 1800);
                EXPECT_EQ(o.a, X[p] + 236);
                EXPECT_EQ(o.b, Y[p] + 16 * l + 8);
            }
            else
            {
                EXPECT_EQ(o.font.lfEscapement, 0);
                EXPECT_EQ(o.a, X[p]);
                EXPECT_EQ(o.b, Y[p] + 16 * l);
            }
        }
    /* the last line printed was line 14 */
    EXPECT_EQ(LogFontPtr[face]->lfEscapement, 1800);
}

/* KODAK on legal paper: line 10 turned and held to its own limit. */
TEST_F(PrintJobTest, KodakLineTenIsTurnedAndNarrower)
{
    setup.paperHeight = 1400;
    const char* const Line36 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";   /* 234 at 13 */
    FillSheet(IndxKODAK, [&](int p, int) -> const char* { return p == 4 ? Line36 : nullptr; });
    ASSERT_EQ(Print(IndxKODAK), 1);

    auto dlg = Calls(*log, "PrintDlg");
    ASSERT_EQ(dlg.size(), 1u);
    EXPECT_EQ(dlg[0].devmode.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(dlg[0].devmode.dmPaperSize, DMPAPER_LEGAL);

    auto outs = TextOuts();
    ASSERT_EQ(outs.size(), 11u);
    /* position 4: row 1, column 1 */
    for (int l = 0; l < 10; ++l)
    {
        EXPECT_EQ(outs[l].font.lfHeight, 13);
        EXPECT_EQ(outs[l].font.lfEscapement, 0);
        EXPECT_EQ(outs[l].a, 287);
        EXPECT_EQ(outs[l].b, 288 + 22 * l);
    }
    /* 234, 216, 198 are over 187; 162 at height 9 fits */
    EXPECT_EQ(outs[10].font.lfHeight, 9);
    EXPECT_EQ(outs[10].font.lfEscapement, 1800);
    EXPECT_EQ(outs[10].a, 287 + 212);
    EXPECT_EQ(outs[10].b, 288 + 220);
    EXPECT_EQ(LogFontPtr[face]->lfEscapement, 1800);
}

/* VERBATIM's first row computes to -1 and is held at 0; the next rows
   build on the 0. Line 10 turns at Xs[c] + trunc(850 x 0.2647). */
TEST_F(PrintJobTest, VerbatimFirstRowIsKeptOnThePaper)
{
    FillSheet(IndxVERBATIM, [](int p, int) -> const char* { return p == 0 || p == 3 ? "v" : nullptr; });
    ASSERT_EQ(Print(IndxVERBATIM), 1);
    auto outs = TextOuts();
    ASSERT_EQ(outs.size(), 22u);
    EXPECT_EQ(outs[0].a, 124);
    EXPECT_EQ(outs[0].b, 0);
    EXPECT_EQ(outs[10].a, 124 + 224);
    EXPECT_EQ(outs[10].b, 220);
    EXPECT_EQ(outs[10].font.lfEscapement, 1800);
    EXPECT_EQ(outs[11].a, 417);   /* position 3: row 1, column 1 */
    EXPECT_EQ(outs[11].b, 292);
}

/* BONUS line 10: turned at Xs[c] + trunc(249 x 0.9), landscape. */
TEST_F(PrintJobTest, BonusLineTenTurns)
{
    FillSheet(IndxBONUS, [](int p, int) -> const char* { return p == 1 ? "b" : nullptr; });
    ASSERT_EQ(Print(IndxBONUS), 1);
    auto outs = TextOuts();
    ASSERT_EQ(outs.size(), 11u);
    EXPECT_EQ(outs[0].a, 525);
    EXPECT_EQ(outs[0].b, 141);
    EXPECT_EQ(outs[0].font.lfHeight, 12);
    EXPECT_EQ(outs[10].a, 525 + 224);
    EXPECT_EQ(outs[10].b, 141 + 210);
    EXPECT_EQ(outs[10].font.lfEscapement, 1800);
}

/* The user's cancel while the page is sent: the editor is usable at
   once, no ENDDOC, nothing sent; closing neither enables the owner a
   second time nor destroys the dialog's handle again. */
TEST_F(PrintJobTest, CancelWhileSendingStopsTheJob)
{
    FillSheet(IndxQC, ShortLine);
    bool enabledAtOnce = false;
    HWND decoy = 0;
    setup.beforeEscape = [&](int e) {
        if (e != NEWFRAME)
            return;
        EXPECT_FALSE(IsWindowEnabled(owner));
        TestClick(GetDlgItem(hDlgPrint, IDCANCEL));
        enabledAtOnce = IsWindowEnabled(owner) && bUserAbort && hDlgPrint == 0;
        /* a window that takes the freed handle, and the owner busy
           again: the job's close must leave both alone */
        decoy = CreateDialog(0, "PrintDlgBox", owner, [](HWND, UINT, WPARAM, LPARAM) -> BOOL { return FALSE; });
        EnableWindow(owner, FALSE);
    };
    EXPECT_EQ(Print(IndxQC), 0);
    EXPECT_TRUE(enabledAtOnce);
    EXPECT_LT(ResultOf(*log, NEWFRAME), 0);
    EXPECT_EQ(Escapes(*log), (std::vector<int>{ SETABORTPROC, GETPHYSPAGESIZE, GETPRINTINGOFFSET,
                                                 STARTDOC, NEWFRAME }));
    EXPECT_TRUE(Calls(*log, "Sent").empty());
    EXPECT_TRUE(IsWindow(decoy));
    EXPECT_FALSE(IsWindowEnabled(owner));
    DestroyWindow(decoy);
}

/* Esc in the cancel dialog cancels as its button does; its Close is
   grayed, so the title bar's close does nothing. */
TEST_F(PrintJobTest, EscCancelsButCloseDoesNot)
{
    FillSheet(IndxQC, ShortLine);
    bool survivedClose = false;
    setup.beforeEscape = [&](int e) {
        if (e != NEWFRAME)
            return;
        HWND dlg = hDlgPrint;
        TestCloseWindow(dlg);
        survivedClose = IsWindow(dlg) && IsWindowVisible(dlg) && !bUserAbort;
        SetFocus(GetDlgItem(dlg, IDCANCEL));
        TestTypeKey(VK_ESCAPE);
    };
    EXPECT_EQ(Print(IndxQC), 0);
    EXPECT_TRUE(survivedClose);
    EXPECT_TRUE(bUserAbort);
    EXPECT_TRUE(Calls(*log, "Sent").empty());
    EXPECT_TRUE(IsWindowEnabled(owner));
}

/* While the job runs the owner is disabled, and its close request
   does not reach it (it would free the labels being printed). */
TEST_F(PrintJobTest, OwnerIgnoresCloseWhileTheJobRuns)
{
    FillSheet(IndxQC, ShortLine);
    setup.beforeEscape = [&](int e) { if (e == NEWFRAME) TestCloseWindow(owner); };
    EXPECT_EQ(Print(IndxQC), 1);
    EXPECT_EQ(closeRequests, 0);
    TestCloseWindow(owner);
    EXPECT_EQ(closeRequests, 1);
}

/* The cancel dialog, as its template gives it, in the test's system
   font of 7 x 16 (a unit is 7/4 across, 2 down). */
TEST_F(PrintJobTest, CancelDialogShowsItsTemplate)
{
    FillSheet(IndxQC, ShortLine);
    std::string caption = "x", label, button;
    RECT labelRect{}, buttonRect{};
    DWORD style = 0;
    setup.beforeEscape = [&](int e) {
        if (e != NEWFRAME || !hDlgPrint)
            return;
        char buf[64] = {};
        GetWindowText(hDlgPrint, buf, sizeof buf);
        caption = buf;
        auto kids = TestChildren(hDlgPrint);
        ASSERT_EQ(kids.size(), 2u);
        GetWindowText(kids[0], buf, sizeof buf);
        label = buf;
        GetWindowText(kids[1], buf, sizeof buf);
        button = buf;
        EXPECT_EQ(GetDlgCtrlID(kids[1]), IDCANCEL);
        labelRect = TestWidgetRect(kids[0]);
        buttonRect = TestWidgetRect(kids[1]);
        style = TestWindowStyle(hDlgPrint);
    };
    ASSERT_EQ(Print(IndxQC), 1);
    EXPECT_EQ(caption, "");
    EXPECT_EQ(label, "Cancel Printing");
    EXPECT_EQ(button, "Cancel");
    EXPECT_EQ(labelRect.left, 7);
    EXPECT_EQ(labelRect.top, 12);
    EXPECT_EQ(labelRect.right - labelRect.left, 210);
    EXPECT_EQ(labelRect.bottom - labelRect.top, 24);
    EXPECT_EQ(buttonRect.left, 77);
    EXPECT_EQ(buttonRect.top, 44);
    EXPECT_EQ(buttonRect.right - buttonRect.left, 56);
    EXPECT_EQ(buttonRect.bottom - buttonRect.top, 28);
    EXPECT_EQ(style & (WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU),
              WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
}

/* A failed STARTDOC: the page is still composed (and its checks still
   run), the job fails, nothing is sent. */
TEST_F(PrintJobTest, FailedStartDocStillComposesThePage)
{
    setup.startDocFails = true;
    FillSheet(IndxQC, [](int p, int l) -> const char* { return p == 1 && l == 2 ? "too long" : "ok"; });
    setup.extent = [](const LOGFONT&, const char* s, int n) { return std::string(s, n) == "too long" ? 999 : 5; };
    std::string text;
    TestAnswerMessageBox(IDOK, nullptr, &text);
    EXPECT_EQ(Print(IndxQC), 0);
    EXPECT_LT(ResultOf(*log, STARTDOC), 0);
    EXPECT_EQ(TextOuts().size(), 8u + 2u);
    EXPECT_EQ(text, "Your labels can't be printed. At least 1 line is too long. ");
    EXPECT_TRUE(Calls(*log, "Sent").empty());

    /* and without a too-long line: NEWFRAME fails, no ENDDOC */
    TestUnregisterPrinterDriver("REC");
    FillSheet(IndxQC, ShortLine);
    EXPECT_EQ(Print(IndxQC), 0);
    EXPECT_EQ(TextOuts().size(), 48u);
    EXPECT_LT(ResultOf(*log, NEWFRAME), 0);
    EXPECT_EQ(Escapes(*log).back(), NEWFRAME);
    EXPECT_TRUE(Calls(*log, "Sent").empty());
    EXPECT_TRUE(IsWindowEnabled(owner));
}

/* A page that cannot be sent at ENDDOC is a failed job, not a
   printed one. */
TEST_F(PrintJobTest, FailedSendIsAFailedJob)
{
    setup.sendFails = true;
    FillSheet(IndxQC, ShortLine);
    EXPECT_EQ(Print(IndxQC), 0);
    EXPECT_LT(ResultOf(*log, ENDDOC), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

/* No printer at start-up, one added later: the job prints with the
   layer's default face rather than a record that does not exist. */
TEST_F(PrintJobTest, EmptyFontListPrintsInTheDefaultFace)
{
    NoFonts();
    FillSheet(IndxQC, ShortLine);
    ASSERT_EQ(Print(IndxQC), 1);
    auto outs = TextOuts();
    ASSERT_EQ(outs.size(), 48u);
    EXPECT_STREQ(outs[0].font.lfFaceName, "");
    EXPECT_EQ(outs[0].font.lfWeight, FW_NORMAL);
    EXPECT_EQ(outs[0].font.lfItalic, 0);
    EXPECT_EQ(outs[0].font.lfHeight, 13);
    EXPECT_EQ(NumOfFonts, 0);
}

/* A cancelled Print dialog: no frame was opened, nothing to undo. */
TEST_F(PrintJobTest, CancelledPrintDialogEndsQuietly)
{
    setup.confirmPrintDialog = false;
    FillSheet(IndxQC, ShortLine);
    EXPECT_EQ(Print(IndxQC), 0);
    EXPECT_TRUE(Escapes(*log).empty());
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(TestTopDialog(), 0);
    EXPECT_FALSE(TestModalBoxOpen());
}

/* After a job that did not print, the user is told why when the
   printer failed, and told nothing more when the user cancelled or
   was told already (a line too long). */
TEST_F(PrintJobTest, AFailedJobIsToldWithItsReason)
{
    struct Case { const char* what; bool startDocFails, sendFails, cancel, tooLong; const char* told; };
    const Case cases[] = {
        { "STARTDOC fails", true,  false, false, false, "The sheet was not printed: the printer could not start the job." },
        { "sending fails",  false, true,  false, false, "The sheet was not printed: the printer did not take the page." },
        { "user cancels",   false, false, true,  false, nullptr },
        { "line too long",  false, false, false, true,  nullptr },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestUnregisterPrinterDriver("REC");
        setup = TestPrinterSetup{};
        setup.startDocFails = c.startDocFails;
        setup.sendFails = c.sendFails;
        if (c.cancel)
            setup.beforeEscape = [](int e) { if (e == NEWFRAME) TestClick(GetDlgItem(hDlgPrint, IDCANCEL)); };
        if (c.tooLong)
            setup.extent = [](const LOGFONT&, const char*, int) { return 999; };   /* wider than any label */
        FillSheet(IndxQC, ShortLine);
        TestModalStep ok;
        std::vector<TestModalStep> steps;
        if (c.tooLong)
            steps.push_back(ok);   /* the too-long message itself */
        TestModalScript(steps);
        EXPECT_EQ(Print(IndxQC), 0);
        TellPrintFailure(owner);
        std::vector<TestModalStep> boxes = TestModalScriptEnd();
        size_t before = c.tooLong ? 1 : 0;
        if (c.told)
        {
            ASSERT_EQ(boxes.size(), before + 1);
            EXPECT_EQ(boxes[before].title, "PRINT");
            EXPECT_EQ(boxes[before].text, c.told);
        }
        else
            EXPECT_EQ(boxes.size(), before) << "a box too many: " << boxes.back().text;
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}
