/*-----------------------------------------------------------------
   copy_test.cpp -- "6. Copy a Label": SortFromList, and the copy
                    command 289 driven through the editor
  -----------------------------------------------------------------*/
#include "setsrun.h"
#include "common/todaysheets.h"

namespace {

/* Any order of the entries becomes numeric order. */
TEST(SortFromList, PutsTheEntriesInNumericOrder)
{
    using List = std::vector<std::string>;
    struct Case { List before, after; };
    const Case cases[] = {
        { { "1", "10", "11", "12", "2", "3" }, { "1", "2", "3", "10", "11", "12" } },   /* text order */
        { { "1", "12", "2", "10" },            { "1", "2", "10", "12" } },              /* 12 met before 10 */
        { { "12", "11", "9", "10", "1" },      { "1", "9", "10", "11", "12" } },
        { { "1", "2", "3", "10", "11", "12" }, { "1", "2", "3", "10", "11", "12" } },   /* already numeric */
        { { "10", "2" },                       { "2", "10" } },
        { { "2", "5", "6" },                   { "2", "5", "6" } },
        { { "11" },                            { "11" } },
        { {},                                  {} },
    };
    HWND dlg = OpenListDialog();
    for (const Case& c : cases)
    {
        SetListItems(dlg, 287, c.before);
        SortFromList(dlg);
        EXPECT_EQ(ListItems(dlg, 287), c.after) << ::testing::PrintToString(c.before);
    }
    DestroyWindow(dlg);
}

class Copy : public InOwnFolder
{
protected:
    void SetUp() override
    {
        InOwnFolder::SetUp();
        LabelFilesBootstrap();
    }
};

/* Selects the TO entries of the given positions (0-based), as clicks do. */
void SelectTargets(HWND dlg, std::vector<int> positions)
{
    SendDlgItemMessage(dlg, 288, LB_SETSEL, FALSE, -1);
    for (int p : positions)
        SendDlgItemMessage(dlg, 288, LB_SETSEL, TRUE, p);
}

void SelectFrom(HWND dlg, const char* number)
{
    int i = (int)SendDlgItemMessage(dlg, 287, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)number);
    ASSERT_GE(i, 0) << number;
    SendDlgItemMessage(dlg, 287, LB_SETCURSEL, (WPARAM)i, 0);
}

/* Label 2 onto 5 and 6 when only 2 is filled: both become exact copies
   (the whole buffer, every count), the FROM list reads 2, 5, 6, and
   the editor shows position 1 again. */
TEST_F(Copy, MakesExactCopiesAndListsTheNewLabels)
{
    RunEditor(IndxBASF, {
        [](HWND dlg) {
            StoreAt(dlg, 1, { "DISK 2", "", "games" });
            StoreAt(dlg, 0, {});
            Command(dlg, 286);               /* position 1 empty again */
            SelectPosition(dlg, 3);
            SelectFrom(dlg, "2");
            SelectTargets(dlg, { 4, 5 });
            TestClick(GetDlgItem(dlg, 289));
        },
        [](HWND dlg) {
            for (int p : { 4, 5 })
            {
                EXPECT_EQ(Buffer(p), Buffer(1)) << p;
                EXPECT_EQ(CountsOf(p), CountsOf(1)) << p;
            }
            EXPECT_EQ(CountsOf(1), (std::vector<short>{ 6, 1, 5, 1, 1, 1, 1 }));
            EXPECT_EQ(ListItems(dlg, 287), (std::vector<std::string>{ "2", "5", "6" }));
            EXPECT_EQ(SendDlgItemMessage(dlg, 201, LB_GETCURSEL, 0, 0), 0);
            EXPECT_EQ(POSindex, 0);
            EXPECT_EQ(TextOf(dlg, 255), "");
            /* the TO selection stays */
            EXPECT_EQ(SendDlgItemMessage(dlg, 288, LB_GETSELCOUNT, 0, 0), 2);
        },
    });
}

/* The source among the targets is left as it is; a filled target is
   replaced whole, its counts too, and stays in the FROM list once. */
TEST_F(Copy, SkipsTheSourceAndReplacesAFilledTarget)
{
    RunEditor(IndxBASF, {
        [](HWND dlg) {
            StoreAt(dlg, 0, { "first line", "second", "third" });
            StoreAt(dlg, 2, { "B" });
            SelectFrom(dlg, "3");
            SelectTargets(dlg, { 0, 2 });
            Command(dlg, 289);
        },
        [](HWND dlg) {
            EXPECT_EQ(Buffer(0), Buffer(2));
            EXPECT_EQ(CountsOf(0), (std::vector<short>{ 1, 1, 1, 1, 1, 1, 1 }));
            EXPECT_EQ(std::string(Labelptrs[2], 8), Bytes("B      \0", 8));
            EXPECT_EQ(ListItems(dlg, 287), (std::vector<std::string>{ "1", "3" }));
        },
    });
}

/* No target: nothing is copied and nothing added, but on a sheet of
   more than 9 positions the FROM list is still put in order; then
   position 1 is shown. */
TEST_F(Copy, WithoutTargetsOnlyReordersTheLargerSheets)
{
    std::string before;
    RunEditor(Indx3M, {
        [&](HWND dlg) {
            StoreAt(dlg, 0, { "one" });
            StoreAt(dlg, 1, { "two" });
            StoreAt(dlg, 9, { "ten" });
            SetListItems(dlg, 287, { "1", "10", "2" });   /* text order, as after a load */
            before = Snapshot();
            SelectPosition(dlg, 9);
            SelectFrom(dlg, "2");
            SelectTargets(dlg, {});
            Command(dlg, 289);
        },
        [&](HWND dlg) {
            EXPECT_EQ(Snapshot(), before);
            EXPECT_EQ(ListItems(dlg, 287), (std::vector<std::string>{ "1", "2", "10" }));
            EXPECT_EQ(SendDlgItemMessage(dlg, 201, LB_GETCURSEL, 0, 0), 0);
            EXPECT_EQ(TextOf(dlg, 255), "one");
        },
    });
}

/* Without a FROM entry there is no source: nothing at all happens,
   not even the return to position 1, so typed text stays. */
TEST_F(Copy, WithoutASourceDoesNothing)
{
    std::string before;
    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            StoreAt(dlg, 0, { "one" });
            StoreAt(dlg, 10 - 1, { "ten" });
            SelectPosition(dlg, 4);
            SetWindowText(GetDlgItem(dlg, 255), "typed");
            SendDlgItemMessage(dlg, 287, LB_SETCURSEL, (WPARAM)-1, 0);
            SelectTargets(dlg, { 4, 5 });
            SetListItems(dlg, 287, { "10", "1" });   /* an order SortFromList would change */
            before = Snapshot();
            Command(dlg, 289);
        },
        [&](HWND dlg) {
            EXPECT_EQ(Snapshot(), before);
            EXPECT_EQ(ListItems(dlg, 287), (std::vector<std::string>{ "10", "1" }));
            EXPECT_EQ(SendDlgItemMessage(dlg, 201, LB_GETCURSEL, 0, 0), 4);
            EXPECT_EQ(TextOf(dlg, 255), "typed");
        },
    });
}

}

/* On a sheet of fifteen positions made from its lengths (Avery 6490):
   label 15 onto 1 and 14, exact copies, the FROM list in numeric
   order, the TO list holding all fifteen. */
TEST_F(Copy, OnASheetOfFifteenPositions)
{
    ForgetAddedSheets();
    ASSERT_EQ(AddTodaysSheets(), NUMLAYOUTS);
    const short sheet = NUMLAYOUTS + 1;          /* Avery 6490 */
    RunEditor(sheet, {
        [](HWND dlg) {
            EXPECT_EQ(SendDlgItemMessage(dlg, 288, LB_GETCOUNT, 0, 0), 15);
            StoreAt(dlg, 14, { "DISK 15", "", "", "", "", "", "", "the last line" });
            StoreAt(dlg, 1, { "B" });
            SelectFrom(dlg, "15");
            SelectTargets(dlg, { 0, 13 });
            Command(dlg, 289);
        },
        [](HWND dlg) {
            for (int p : { 0, 13 })
            {
                EXPECT_EQ(Buffer(p), Buffer(14)) << p;
                EXPECT_EQ(CountsOf(p), CountsOf(14)) << p;
            }
            EXPECT_EQ(CountsOf(14), (std::vector<short>{ 7, 1, 1, 1, 1, 1, 1, 13 }));
            EXPECT_EQ(ListItems(dlg, 287), (std::vector<std::string>{ "1", "2", "14", "15" }));
        },
    });
    ForgetAddedSheets();
}
