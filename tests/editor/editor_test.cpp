/*-----------------------------------------------------------------
   editor_test.cpp -- the label editor driven through its controls:
                      the opening state of every layout, showing,
                      storing and erasing labels, the FROM list, the
                      unsaved-change test, the ways out, the hidden
                      line slots, the colours, the display font and
                      the lines' character limits

   The test environment fixes the system font at 16 high and 7 wide:
   a standard line (144 x 10 units) is 252 x 20 pixels, so the
   display font is 14 high (20 - 20 / 3) and 5 wide (252 / 46).
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editorrun.h"
#include "common/todaysheets.h"
#include "labels/labelstore.h"

namespace
{
    const std::vector<int> ControlsDisabledAtOpening = { IDC_ERASELABEL, IDC_SAVESET, IDC_PRINT, IDC_COPY, IDC_USESET };

    std::vector<std::string> Numbers(int n)
    {
        std::vector<std::string> v;
        for (int i = 1; i <= n; i++)
            v.push_back(std::to_string(i));
        return v;
    }

    HWND Line(HWND dlg, int j) { return GetDlgItem(dlg, IDC_FIRSTLINE + j); }

    /* Types into line j as the user does: click into it, then type. */
    void TypeInto(HWND dlg, int j, const char* text)
    {
        SetFocus(Line(dlg, j));
        SendMessage(Line(dlg, j), EM_SETSEL, 0, MAKELPARAM(0, -1));
        TestTypeText(text);
    }

    /* A click: the control takes the focus, then the button goes down
       and up (or the item under the mouse is selected). */
    void Click(HWND dlg, int id, int item = -1)
    {
        SetFocus(GetDlgItem(dlg, id));
        TestClick(GetDlgItem(dlg, id), item);
    }

    /* Moves to position p in 201 with the arrow keys, as the step
       caption says: each key is a selection change. */
    void ChoosePosition(HWND dlg, int p)
    {
        HWND list = GetDlgItem(dlg, IDC_POSITIONS);
        SetFocus(list);
        int cur = (int)SendMessage(list, LB_GETCURSEL, 0, 0);
        for (; cur < p; cur++)
            TestTypeKey(VK_RIGHT);
        for (; cur > p; cur--)
            TestTypeKey(VK_LEFT);
    }

    std::string StoredLine(int p, int j)
    {
        char buf[MAXCHARS + 1] = {};
        ReadLabelLine(p, j, buf, sizeof buf);
        return buf;
    }

    /* The hidden line slots of each layout. */
    std::vector<int> HiddenSlots(short layout)
    {
        switch (layout)
        {
        case IndxMEMOREX:  return { 265, 266, 267 };
        case IndxMAXELL:   return { 256 };
        case IndxTDK:      return { 256, 257 };
        case IndxKODAK:
        case IndxVERBATIM:
        case IndxBONUS:    return { 263, 264 };
        }
        return {};
    }
}

/* ---- opening ---------------------------------------------------------------- */

TEST(EditorOpening, EveryLayoutOpensWithPositionOneShownAndTheButtonsOff)
{
    for (short layout = 0; layout < NUMLAYOUTS; layout++)
    {
        SCOPED_TRACE("layout " + std::to_string(layout));
        const int n = PositionsOf(layout), L = NumFullSpaces[layout];
        int result = RunEditor(layout, { [&](HWND dlg) {
            EXPECT_EQ(ListItems(dlg, IDC_POSITIONS), Numbers(n));
            EXPECT_EQ(SendDlgItemMessage(dlg, IDC_POSITIONS, LB_GETCURSEL, 0, 0), 0);
            EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDC_POSITIONS));
            for (int j = 0; j < L; j++)
                EXPECT_EQ(TextOf(dlg, IDC_FIRSTLINE + j), "") << j;
            for (int id : ControlsDisabledAtOpening)
                EXPECT_FALSE(Enabled(dlg, id)) << id;
            EXPECT_TRUE(Enabled(dlg, IDC_SAVELABEL));
            EXPECT_TRUE(Enabled(dlg, IDC_QUIT));
            EXPECT_EQ(ListItems(dlg, IDC_FROMLIST), std::vector<std::string>{});
            EXPECT_EQ(ListItems(dlg, IDC_TOLIST), Numbers(n));
            EXPECT_EQ(SendDlgItemMessage(dlg, IDC_TOLIST, LB_GETSELCOUNT, 0, 0), 0);

            /* 2w for up to 9 positions, 2w + w/2 for 10 and 12; the copy
               lists always 2w + w/2; wider where the widest number and
               the room the list keeps around it need more */
            EXPECT_GE(TestListColumnWidth(GetDlgItem(dlg, IDC_POSITIONS)), n <= 9 ? 14 : 17);
            EXPECT_GE(TestListColumnWidth(GetDlgItem(dlg, IDC_FROMLIST)), 17);
            EXPECT_GE(TestListColumnWidth(GetDlgItem(dlg, IDC_TOLIST)), 17);
            for (const std::string& cut : TestClippedTexts(dlg))
                EXPECT_EQ(cut.find(" entry "), std::string::npos) << cut;

            /* the store: n empty positions of L lines */
            EXPECT_EQ(StorePositions, n);
            EXPECT_EQ(StoreLines, L);

            /* the display font on the lines, MEMOREX's first line excepted */
            EXPECT_EQ(Displaylf.lfHeight, 14);
            EXPECT_EQ(Displaylf.lfWidth, 5);
            EXPECT_EQ(Displaylf.lfWeight, 800);
            ASSERT_NE(NwFont, 0);
            for (int j = 0; j < L; j++)
            {
                HFONT want = (layout == IndxMEMOREX && j == 0) ? 0 : NwFont;
                EXPECT_EQ((HFONT)SendMessage(Line(dlg, j), WM_GETFONT, 0, 0), want) << j;
            }

            /* the hidden slots: disabled and never seen */
            for (int id : HiddenSlots(layout))
            {
                EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, id))) << id;
                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, id))) << id;
            }
            AnswerNoUntilClosed(dlg);
            Click(dlg, IDC_QUIT);
        } });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(StorePositions, 0);
    }
}

/* After 45 narrow characters were typed into each of the lines shown:
   each holds its limit (common, or the one further gives its id),
   unscrolled. */
static void ExpectLimits(HWND dlg, int lines, size_t common, const std::vector<std::pair<int, int>>& further,
                         const std::function<bool(int)>& shown)
{
    for (int j = 0; j < lines; j++)
    {
        int id = IDC_FIRSTLINE + j;
        if (!shown(id))
            continue;
        size_t want = common;
        for (auto& f : further)
            if (f.first == id)
                want = (size_t)f.second;
        EXPECT_EQ(TextOf(dlg, id).size(), want) << id;
        EXPECT_FALSE(TestEditScrolled(GetDlgItem(dlg, id))) << id;
    }
}

/* The character limit of each line: 45 narrow characters typed into
   every shown line; each takes as many as its limit allows. */
TEST(EditorOpening, EachLineTakesItsCharacterLimit)
{
    struct Case { short layout; int common; std::vector<std::pair<int, int>> further; };
    const Case cases[] = {
        { IndxQC, 42, {} },        { IndxBASF, 40, {} },       { IndxHIGHLAND, 42, {} },
        { IndxMEMOREX, 42, { { 268, 36 }, { 269, 36 }, { 255, 42 } } },
        { Indx3M, 40, {} },        { IndxSONY, 40, {} },       { IndxMAXELL, 42, { { 255, 24 } } },
        { IndxMGM, 40, {} },       { IndxHD, 42, {} },         { IndxTDK, 42, { { 255, 24 } } },
        { IndxIBM, 42, {} },       { IndxDYSAN, 42, {} },      { IndxKODAK, 42, { { 265, 32 } } },
        { IndxVERBATIM, 42, { { 265, 32 } } },                 { IndxBONUS, 42, { { 265, 22 } } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("layout " + std::to_string(c.layout));
        const std::vector<int> hidden = HiddenSlots(c.layout);
        auto shown = [&](int id) { return std::find(hidden.begin(), hidden.end(), id) == hidden.end(); };
        RunEditor(c.layout, {
            [&](HWND dlg) {
                for (int j = 0; j < NumFullSpaces[c.layout]; j++)
                    if (shown(IDC_FIRSTLINE + j))
                        TypeInto(dlg, j, std::string(45, 'i').c_str());
            },
            [&](HWND dlg) {
                ExpectLimits(dlg, NumFullSpaces[c.layout], c.common, c.further, shown);
                AnswerNoUntilClosed(dlg);
                Click(dlg, IDC_QUIT);
            },
        });
    }
}

/* The sheets made from their lengths: every line takes the limit its
   width and pitch give, min(42, width / (0.3 x pitch)), worked out by
   hand: 5196 upright 64,770 / (0.3 x 5,143.5) = 41.97, turned 64,770 /
   (0.3 x 10,160) = 21.3; 6490 63,182.5 / (0.3 x 5,715) = 36.9; L7666
   64,920 / (0.3 x 5,865) = 36.9; 8803 64,920 / (0.3 x 5,715) = 37.9;
   5197 96,520 / (0.3 x 6,604) = 48.7; the user's 39,920 / (0.3 x
   5,857) = 22.7, its turned line 39,920 / (0.3 x 7,460) = 17.8. */
TEST(EditorOpening, EachLineOfASheetGivenByItsLengthsTakesItsLimit)
{
    ForgetAddedSheets();
    const short first = AddTodaysSheets(), own = AddUsersSheet();
    ASSERT_EQ(first, NUMLAYOUTS);
    ASSERT_EQ(own, NUMLAYOUTS + NUMBUILTINSHEETS);
    struct Case { short layout; int lines, common; std::vector<std::pair<int, int>> further; };
    const Case cases[] = {
        { first, 11, 41, { { 265, 21 } } },
        { (short)(first + 1), 8, 36, {} },
        { (short)(first + 2), 8, 36, {} },
        { (short)(first + 3), 8, 37, {} },
        { (short)(first + 4), 5, 42, {} },
        { own, 6, 22, { { 255, 17 } } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(SheetOf(c.layout).name);
        RunEditor(c.layout, {
            [&](HWND dlg) {
                EXPECT_EQ(ListItems(dlg, IDC_POSITIONS), Numbers(PositionsOf(c.layout)));
                EXPECT_EQ(StoreLines, c.lines);
                for (int j = 0; j < c.lines; j++)
                    TypeInto(dlg, j, std::string(45, 'i').c_str());
            },
            [&](HWND dlg) {
                ExpectLimits(dlg, c.lines, c.common, c.further, [](int) { return true; });
                AnswerNoUntilClosed(dlg);
                Click(dlg, IDC_QUIT);
            },
        });
    }
    ForgetAddedSheets();
}

/* A wide character fills a standard line before its limit of 42, and
   the line refuses the next one without scrolling. */
TEST(EditorOpening, AFullLineRefusesCharactersBeforeItsLimit)
{
    RunEditor(IndxQC, {
        [](HWND dlg) { TypeInto(dlg, 3, std::string(45, 'W').c_str()); },
        [](HWND dlg) {
            std::string held = TextOf(dlg, 258);
            EXPECT_GT(held.size(), 10u);
            EXPECT_LT(held.size(), 42u);
            EXPECT_EQ(held, std::string(held.size(), 'W'));
            EXPECT_FALSE(TestEditScrolled(GetDlgItem(dlg, 258)));
            AnswerNoUntilClosed(dlg);
            Click(dlg, IDC_QUIT);
        },
    });
}

/* ---- show, store, erase --------------------------------------------------- */

TEST(EditorLabels, StoringAnAllEmptyLabelMakesItAFilledLabelOfBlanks)
{
    RunEditor(IndxQC, {
        [](HWND dlg) { Click(dlg, IDC_SAVELABEL); },
        [](HWND dlg) {
            /* eight blanks with counts 1 */
            ASSERT_TRUE(IsFilledLabel(0));
            EXPECT_EQ(std::string(Labelptrs[0]), std::string(8, ' '));
            for (int j = 0; j < 8; j++)
                EXPECT_EQ(Counts[0][j], 1) << j;
            EXPECT_EQ(ListItems(dlg, IDC_FROMLIST), std::vector<std::string>{ "1" });
            for (int id : { IDC_PRINT, IDC_COPY, IDC_SAVESET, IDC_ERASELABEL })
                EXPECT_TRUE(Enabled(dlg, id)) << id;

            /* shown again from the store through the position list's focus */
            EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDC_POSITIONS));
            for (int j = 0; j < 8; j++)
                EXPECT_EQ(TextOf(dlg, IDC_FIRSTLINE + j), " ") << j;
            EXPECT_FALSE(LabelChanged(dlg));
            AnswerNoUntilClosed(dlg);
            Click(dlg, IDC_QUIT);
        },
    });
}

TEST(EditorLabels, StoredTextComesBackAndTypedTextIsOfferedBeforeAnotherPositionShows)
{
    auto boxes = std::make_shared<std::vector<TestModalStep>>();
    auto answer = [](int button) { TestModalStep s; s.answer = button; return s; };
    RunEditor(IndxHIGHLAND, {
        [](HWND dlg) {
            TypeInto(dlg, 0, "ABC");
            TypeInto(dlg, 2, "Disk 2");
        },
        [](HWND dlg) { Click(dlg, IDC_SAVELABEL); },
        [](HWND dlg) {
            EXPECT_EQ(StoredLine(0, 0), "ABC");
            EXPECT_EQ(StoredLine(0, 1), " ");
            EXPECT_EQ(StoredLine(0, 2), "Disk 2");
            EXPECT_EQ(TextOf(dlg, 256), " ");

            /* typed over; a click on the same position and the focus
               going away and back ask nothing and keep the text */
            TypeInto(dlg, 0, "XYZW");
        },
        [](HWND dlg) {
            TestModalScript({});
            Click(dlg, IDC_POSITIONS, 0);
            SetFocus(GetDlgItem(dlg, IDC_PRINT));
            SetFocus(GetDlgItem(dlg, IDC_POSITIONS));
        },
        [answer](HWND dlg) {
            EXPECT_TRUE(TestModalScriptEnd().empty()) << "a box opened without a change of position";
            EXPECT_EQ(TextOf(dlg, 255), "XYZW");

            /* another position: Cancel stays on the typed label */
            TestModalScript({ answer(IDCANCEL) });
            Click(dlg, IDC_POSITIONS, 3);
        },
        [boxes, answer](HWND dlg) {
            *boxes = TestModalScriptEnd();
            ASSERT_EQ(boxes->size(), 1u);
            EXPECT_EQ((*boxes)[0].text, "Label 1 has changed. Save it?");
            EXPECT_EQ(SendDlgItemMessage(dlg, IDC_POSITIONS, LB_GETCURSEL, 0, 0), 0);
            EXPECT_EQ(TextOf(dlg, 255), "XYZW");
            EXPECT_EQ(StoredLine(0, 0), "ABC");

            /* No lets the typed text go */
            TestModalScript({ answer(IDNO) });
            Click(dlg, IDC_POSITIONS, 3);
        },
        [](HWND dlg) {
            EXPECT_EQ(TestModalScriptEnd().size(), 1u);
            EXPECT_EQ(SendDlgItemMessage(dlg, IDC_POSITIONS, LB_GETCURSEL, 0, 0), 3);
            for (int j = 0; j < 6; j++)
                EXPECT_EQ(TextOf(dlg, IDC_FIRSTLINE + j), "") << j;
            EXPECT_FALSE(Enabled(dlg, IDC_ERASELABEL));
            EXPECT_FALSE(Enabled(dlg, IDC_SAVESET));
            EXPECT_TRUE(Enabled(dlg, IDC_PRINT));
            EXPECT_EQ(StoredLine(0, 0), "ABC");

            /* typed on the empty position 4, Yes stores it there */
            TypeInto(dlg, 1, "kept");
        },
        [answer](HWND dlg) {
            TestModalScript({ answer(IDYES) });
            ChoosePosition(dlg, 0);
        },
        [](HWND dlg) {
            auto seen = TestModalScriptEnd();
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].text, "Label 4 has changed. Save it?");
            EXPECT_EQ(StoredLine(3, 0), " ");
            EXPECT_EQ(StoredLine(3, 1), "kept");
            EXPECT_EQ(ListItems(dlg, IDC_FROMLIST), (std::vector<std::string>{ "1", "4" }));

            /* back on the filled label: 286 and 247 come on together */
            EXPECT_EQ(SendDlgItemMessage(dlg, IDC_POSITIONS, LB_GETCURSEL, 0, 0), 0);
            EXPECT_EQ(TextOf(dlg, 255), "ABC");
            EXPECT_EQ(TextOf(dlg, 257), "Disk 2");
            EXPECT_TRUE(Enabled(dlg, IDC_ERASELABEL));
            EXPECT_TRUE(Enabled(dlg, IDC_SAVESET));
            AnswerNoUntilClosed(dlg);
            Click(dlg, IDC_QUIT);
        },
    });
}

/* The change test compares the text of each line with the stored one,
   not only its length. */
TEST(EditorLabels, TheChangeTestSeesTextTypedOverWithTheSameLength)
{
    RunEditor(IndxQC, {
        [](HWND dlg) {
            EXPECT_FALSE(LabelChanged(dlg));        /* empty lines of an empty position */
            TypeInto(dlg, 0, "ABC");
        },
        [](HWND dlg) {
            EXPECT_TRUE(LabelChanged(dlg));
            Click(dlg, IDC_SAVELABEL);
        },
        [](HWND dlg) {
            EXPECT_FALSE(LabelChanged(dlg));
            TypeInto(dlg, 0, "XYZ");
        },
        [](HWND dlg) {
            EXPECT_TRUE(LabelChanged(dlg));
            TypeInto(dlg, 0, "ABC");
        },
        [](HWND dlg) {
            EXPECT_FALSE(LabelChanged(dlg));
            /* an empty line against a stored blank is a change */
            TypeInto(dlg, 4, "");
            TestTypeKey(VK_BACK);
        },
        [](HWND dlg) {
            EXPECT_EQ(TextOf(dlg, 259), "");
            EXPECT_TRUE(LabelChanged(dlg));
            AnswerNoUntilClosed(dlg);
            Click(dlg, IDC_QUIT);
        },
    });
}

TEST(EditorLabels, ErasingLeavesEraseOnAndTheOtherButtonsFollowTheSheet)
{
    RunEditor(IndxQC, {
        [](HWND dlg) { TypeInto(dlg, 0, "one"); },
        [](HWND dlg) { Click(dlg, IDC_SAVELABEL); },
        [](HWND dlg) { ChoosePosition(dlg, 2); },
        [](HWND dlg) { TypeInto(dlg, 0, "three"); },
        [](HWND dlg) { Click(dlg, IDC_SAVELABEL); },
        [](HWND dlg) {
            EXPECT_EQ(ListItems(dlg, IDC_FROMLIST), (std::vector<std::string>{ "1", "3" }));
            Click(dlg, IDC_ERASELABEL);
        },
        [](HWND dlg) {
            /* label 1 is left: the sheet still has a label */
            EXPECT_FALSE(IsFilledLabel(2));
            EXPECT_EQ(Counts[2][0], 0);
            EXPECT_EQ(TextOf(dlg, 255), "");
            EXPECT_EQ(ListItems(dlg, IDC_FROMLIST), std::vector<std::string>{ "1" });
            for (int id : { IDC_ERASELABEL, IDC_PRINT, IDC_COPY, IDC_SAVESET })
                EXPECT_TRUE(Enabled(dlg, id)) << id;

            /* erasing an empty position only clears the lines */
            TypeInto(dlg, 1, "typed");
        },
        [](HWND dlg) { Click(dlg, IDC_ERASELABEL); },
        [](HWND dlg) {
            EXPECT_EQ(TextOf(dlg, 256), "");
            EXPECT_EQ(ListItems(dlg, IDC_FROMLIST), std::vector<std::string>{ "1" });
            ChoosePosition(dlg, 0);
        },
        [](HWND dlg) { Click(dlg, IDC_ERASELABEL); },
        [](HWND dlg) {
            /* the only label gone: 232, 289 and 247 off, 286 stays on */
            EXPECT_EQ(ListItems(dlg, IDC_FROMLIST), std::vector<std::string>{});
            EXPECT_FALSE(Enabled(dlg, IDC_PRINT));
            EXPECT_FALSE(Enabled(dlg, IDC_COPY));
            EXPECT_FALSE(Enabled(dlg, IDC_SAVESET));
            EXPECT_TRUE(Enabled(dlg, IDC_ERASELABEL));
            EXPECT_EQ(TextOf(dlg, 255), "");
            AnswerNoUntilClosed(dlg);
            Click(dlg, IDC_QUIT);
        },
    });
}

/* The FROM list keeps numeric order on a sheet of 12 positions: each
   number goes in at its numeric place, so 12 stored after 1, 2, 10
   stands last, 1, 2, 10, 12 (never 1, 2, 12, 10). */
TEST(EditorLabels, TheFromListOfATwelvePositionSheet)
{
    std::vector<DialogStep> steps;
    for (int p : { 1, 9, 0 })        /* labels 2, 10, 1 */
    {
        steps.push_back([p](HWND dlg) { ChoosePosition(dlg, p); });
        steps.push_back([](HWND dlg) { Click(dlg, IDC_SAVELABEL); });
    }
    steps.push_back([](HWND dlg) {
        EXPECT_EQ(ListItems(dlg, IDC_FROMLIST), (std::vector<std::string>{ "1", "2", "10" }));
        ChoosePosition(dlg, 11);
    });
    steps.push_back([](HWND dlg) { Click(dlg, IDC_SAVELABEL); });
    steps.push_back([](HWND dlg) {
        EXPECT_EQ(ListItems(dlg, IDC_FROMLIST), (std::vector<std::string>{ "1", "2", "10", "12" }));
        /* storing a filled label again adds nothing */
        Click(dlg, IDC_SAVELABEL);
    });
    steps.push_back([](HWND dlg) {
        EXPECT_EQ(ListItems(dlg, IDC_FROMLIST).size(), 4u);
        ChoosePosition(dlg, 9);
    });
    steps.push_back([](HWND dlg) { Click(dlg, IDC_ERASELABEL); });
    steps.push_back([](HWND dlg) {
        EXPECT_EQ(ListItems(dlg, IDC_FROMLIST), (std::vector<std::string>{ "1", "2", "12" }));
        AnswerNoUntilClosed(dlg);
        Click(dlg, IDC_QUIT);
    });
    RunEditor(Indx3M, steps);

    /* each at its numeric place, also 11 after 2, 10 and 12 after
       1, 2, 10, 11, and 3 stored last between 2 and 10 */
    std::vector<std::pair<int, std::vector<std::string>>> stores = {
        { 1, { "2" } }, { 9, { "2", "10" } }, { 10, { "2", "10", "11" } },
        { 0, { "1", "2", "10", "11" } }, { 11, { "1", "2", "10", "11", "12" } },
        { 2, { "1", "2", "3", "10", "11", "12" } },
    };
    steps.clear();
    for (auto& s : stores)
    {
        steps.push_back([p = s.first](HWND dlg) { ChoosePosition(dlg, p); });
        steps.push_back([](HWND dlg) { Click(dlg, IDC_SAVELABEL); });
        steps.push_back([want = s.second](HWND dlg) { EXPECT_EQ(ListItems(dlg, IDC_FROMLIST), want); });
    }
    steps.push_back([](HWND dlg) { AnswerNoUntilClosed(dlg); Click(dlg, IDC_QUIT); });
    RunEditor(Indx3M, steps);
}

/* MEMOREX: 15 line slots, three of them hidden; a stored label always
   has 15 counts, the hidden slots one blank each. */
TEST(EditorLabels, MemorexStoresFifteenCounts)
{
    RunEditor(IndxMEMOREX, {
        [](HWND dlg) {
            TypeInto(dlg, 0, "index line");
            TypeInto(dlg, 13, "upside down");
        },
        [](HWND dlg) { Click(dlg, IDC_SAVELABEL); },
        [](HWND dlg) {
            for (int j = 0; j < 15; j++)
            {
                int want = j == 0 ? 10 : j == 13 ? 11 : 1;
                EXPECT_EQ(Counts[0][j], want) << j;
            }
            for (int id : { 265, 266, 267 })
            {
                EXPECT_EQ(StoredLine(0, id - IDC_FIRSTLINE), " ");
                EXPECT_EQ(TextOf(dlg, id), " ");      /* shown again, though never seen */
            }
            EXPECT_EQ(std::string(Labelptrs[0]),
                      "index line" + std::string(12, ' ') + "upside down" + " ");
            EXPECT_FALSE(LabelChanged(dlg));
            AnswerNoUntilClosed(dlg);
            Click(dlg, IDC_QUIT);
        },
    });
}

/* ---- the ways out ---------------------------------------------------------- */

/* Every way out asks about labels stored but not saved in a set, and
   first about a label typed but not stored: No to both closes, Cancel
   to either stays. */
TEST(EditorClose, EscAndTheCloseRequestAskLikeQuitBeforeAnythingIsLost)
{
    const std::vector<std::pair<const char*, DialogStep>> ways = {
        { "QUIT",          [](HWND dlg) { Click(dlg, IDC_QUIT); } },
        { "Esc",           [](HWND dlg) { SetFocus(Line(dlg, 2)); TestTypeKey(VK_ESCAPE); } },
        { "close request", [](HWND dlg) { TestCloseWindow(dlg); } },
    };
    auto answer = [](int button) { TestModalStep s; s.answer = button; return s; };
    const char* const labelAsked = "Label 1 has changed. Save it?";
    const char* const setAsked = "Labels have changed since the Label Set was last saved or loaded. "
                                 "Save the Label Set first?";
    for (auto& way : ways)
    {
        SCOPED_TRACE(way.first);
        auto first = std::make_shared<std::vector<TestModalStep>>();
        int result = RunEditor(IndxKODAK, {
            [](HWND dlg) { TypeInto(dlg, 0, "gone"); },
            [](HWND dlg) { Click(dlg, IDC_SAVELABEL); },
            [](HWND dlg) { TypeInto(dlg, 0, "typed"); },
            [&way, answer](HWND dlg) {
                /* Cancel at the label question stays, the text kept */
                TestModalScript({ answer(IDCANCEL) });
                way.second(dlg);
            },
            [&way, answer, first](HWND dlg) {
                *first = TestModalScriptEnd();
                EXPECT_EQ(TextOf(dlg, 255), "typed");
                /* No to the label, Cancel at the set question stays too */
                TestModalScript({ answer(IDNO), answer(IDCANCEL) });
                way.second(dlg);
            },
            [&way, answer, first](HWND dlg) {
                auto second = TestModalScriptEnd();
                first->insert(first->end(), second.begin(), second.end());
                EXPECT_EQ(TextOf(dlg, 255), "gone");
                EXPECT_EQ(StoredLine(0, 0), "gone");
                TestModalScript({ answer(IDNO) });
                way.second(dlg);
            },
        });
        auto last = TestModalScriptEnd();
        first->insert(first->end(), last.begin(), last.end());
        ASSERT_EQ(first->size(), 4u);
        EXPECT_EQ((*first)[0].text, labelAsked);
        EXPECT_EQ((*first)[1].text, labelAsked);
        EXPECT_EQ((*first)[2].text, setAsked);
        EXPECT_EQ((*first)[3].text, setAsked);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(StorePositions, 0);
        for (int p = 0; p < MAXLABELS; p++)
            EXPECT_EQ(Labelptrs[p], nullptr);
        EXPECT_EQ(NwFont, 0);
        EXPECT_EQ(LFont, 0);
        EXPECT_EQ(TestTopDialog(), 0);
    }
}

/* Nothing stored and nothing typed: every way out closes at once. */
TEST(EditorClose, AnUntouchedEditorClosesWithoutAQuestion)
{
    TestModalScript({});
    int result = RunEditor(IndxKODAK, { [](HWND dlg) { Click(dlg, IDC_QUIT); } });
    EXPECT_TRUE(TestModalScriptEnd().empty());
    EXPECT_EQ(result, 1);
    EXPECT_EQ(TestTopDialog(), 0);
}

/* ---- colours ---------------------------------------------------------------- */

/* The colours each control is given, by kind and id. */
TEST(EditorColours, ControlsAreColouredByTheirRole)
{
    const COLORREF red = RGB(255, 0, 0), black = RGB(0, 0, 0);
    struct Case { int id; int kind; COLORREF text; HBRUSH* brush; HBRUSH stock; };
    HBRUSH none = 0;
    HBRUSH white = (HBRUSH)GetStockObject(WHITE_BRUSH);
    const Case cases[] = {
        { 212, CTLCOLOR_STATIC, red, nullptr, white },          /* the printed word " ON" */
        { 223, CTLCOLOR_STATIC, red, nullptr, white },          /* notes, hint, "Print Fonts" */
        { 270, CTLCOLOR_STATIC, red, nullptr, white },
        { 271, CTLCOLOR_STATIC, red, nullptr, white },
        { 290, CTLCOLOR_STATIC, red, nullptr, white },
        { 239, CTLCOLOR_STATIC, black, &StaticBrush, 0 },       /* step captions */
        { 240, CTLCOLOR_STATIC, black, &StaticBrush, 0 },
        { 242, CTLCOLOR_STATIC, black, &StaticBrush, 0 },
        { 243, CTLCOLOR_STATIC, black, &StaticBrush, 0 },
        { 244, CTLCOLOR_STATIC, black, &StaticBrush, 0 },
        { 202, CTLCOLOR_STATIC, black, &RedBrush, 0 },          /* red zones and strips */
        { 203, CTLCOLOR_STATIC, black, &RedBrush, 0 },
        { 224, CTLCOLOR_STATIC, black, &RedBrush, 0 },
        { 250, CTLCOLOR_STATIC, black, &RedBrush, 0 },
        { 274, CTLCOLOR_STATIC, black, &RedBrush, 0 },
        { 282, CTLCOLOR_STATIC, black, &RedBrush, 0 },
        { IDC_POSITIONS, CTLCOLOR_LISTBOX, black, &none, 0 },   /* lists */
        { IDC_FONTLIST, CTLCOLOR_LISTBOX, black, &none, 0 },
    };
    RunEditor(IndxKODAK, { [&](HWND dlg) {
        for (const Case& c : cases)
        {
            HWND ctl = GetDlgItem(dlg, c.id);
            ASSERT_NE(ctl, 0) << c.id;
            HDC hdc = GetDC(ctl);
            SetTextColor(hdc, RGB(1, 2, 3));
            HBRUSH got = (HBRUSH)SendMessage(dlg, WM_CTLCOLOR, hdc, MAKELPARAM(ctl, c.kind));
            EXPECT_EQ(SetTextColor(hdc, RGB(1, 2, 3)), c.text) << c.id;
            EXPECT_EQ(got, c.brush ? *c.brush : c.stock) << c.id;
            ReleaseDC(ctl, hdc);
        }
        /* the spacer bars, boxes and captions without an id, and the
           dialog itself, get the default brush */
        HDC hdc = GetDC(dlg);
        for (HWND ctl : TestChildren(dlg))
            if (GetDlgCtrlID(ctl) == -1)
            {
                EXPECT_EQ((HBRUSH)SendMessage(dlg, WM_CTLCOLOR, hdc, MAKELPARAM(ctl, CTLCOLOR_STATIC)), 0);
            }
        EXPECT_EQ((HBRUSH)SendMessage(dlg, WM_CTLCOLOR, hdc, MAKELPARAM(dlg, CTLCOLOR_DLG)), 0);
        ReleaseDC(dlg, hdc);
        AnswerNoUntilClosed(dlg);
        Click(dlg, IDC_QUIT);
    } });
}

/* What the screen shows: a red zone, a green step caption, red note text. */
TEST(EditorColours, TheMockUpShowsItsZonesOnTheScreen)
{
    RunEditor(IndxQC, { [](HWND dlg) {
        TestImage img = TestGrabClient(dlg);
        RECT zone = TestWidgetRect(GetDlgItem(dlg, 250));
        EXPECT_EQ(img.At((zone.left + zone.right) / 2, (zone.top + zone.bottom) / 2), RGB(255, 0, 0));
        RECT step = TestWidgetRect(GetDlgItem(dlg, 239));
        EXPECT_EQ(img.At(step.right - 2, step.bottom - 2), RGB(128, 255, 180));
        RECT note = TestWidgetRect(GetDlgItem(dlg, 223));
        int redPixels = 0;
        for (int y = note.top; y < note.bottom; y++)
            for (int x = note.left; x < note.right; x++)
                if (img.At(x, y) == RGB(255, 0, 0))
                    redPixels++;
        EXPECT_GT(redPixels, 50);
        /* the dialog's own ground, where no control stands, is white */
        EXPECT_EQ(img.At(1, img.height - 2), RGB(255, 255, 255));
        EXPECT_EQ(img.At(img.width - 2, img.height - 2), RGB(255, 255, 255));
        AnswerNoUntilClosed(dlg);
        Click(dlg, IDC_QUIT);
    } });
}

/* An editor made from a sheet's lengths paints the strips of its
   diagram (their own range, 291 on) and the fold-over strip of its
   label red, as the fifteen's red zones. */
TEST(EditorColours, TheStripsOfASheetGivenByItsLengthsAreRed)
{
    ForgetAddedSheets();
    const short sheet = AddTodaysSheets();      /* Avery 5196: nine positions, a strip at the bottom */
    ASSERT_EQ(sheet, NUMLAYOUTS);
    RunEditor(sheet, { [](HWND dlg) {
        TestImage img = TestGrabClient(dlg);
        for (int id : { IDC_SHEETSTRIP(0), IDC_SHEETSTRIP(8), IDC_LABELZONE })
        {
            HWND ctl = GetDlgItem(dlg, id);
            ASSERT_NE(ctl, 0) << id;
            HDC hdc = GetDC(ctl);
            EXPECT_EQ((HBRUSH)SendMessage(dlg, WM_CTLCOLOR, hdc, MAKELPARAM(ctl, CTLCOLOR_STATIC)), RedBrush) << id;
            ReleaseDC(ctl, hdc);
            RECT r = TestWidgetRect(ctl);
            EXPECT_EQ(img.At((r.left + r.right) / 2, r.bottom - 1), RGB(255, 0, 0)) << id;
        }
        EXPECT_EQ(GetDlgItem(dlg, IDC_SHEETSTRIP(9)), 0);
        AnswerNoUntilClosed(dlg);
        Click(dlg, IDC_QUIT);
    } });
    ForgetAddedSheets();
}

/* ---- the display font ------------------------------------------------------- */

TEST(EditorFonts, TheDisplayFontFollowsTheStandardLine)
{
    struct Case { short w, h, tmHeight, height, width; };
    const Case cases[] = {
        { 288, 20, 16, 14, 6 },     /* 2 pixels per unit: 20 - 20 / 3 = 14 < 16 */
        { 288, 30, 16, 16, 6 },     /* 30 - 10 = 20 is not less than 16 */
        { 252, 24, 16, 16, 5 },     /* 24 - 8 = 16 is not less than 16 */
        { 252, 23, 16, 16, 5 },     /* 23 - 7 = 16 */
        { 252, 22, 16, 15, 5 },     /* 22 - 7 = 15 */
    };
    for (const Case& c : cases)
    {
        SizeDisplayFont(c.w, c.h, c.tmHeight);
        EXPECT_EQ(Displaylf.lfHeight, c.height) << c.h;
        EXPECT_EQ(Displaylf.lfWidth, c.width) << c.w;
        EXPECT_EQ(Displaylf.lfWeight, 800);
        EXPECT_EQ(Displaylf.lfEscapement, 0);
        EXPECT_EQ(Displaylf.lfItalic, 0);
        EXPECT_EQ(Displaylf.lfFaceName[0], 0);
    }
}
