/*-----------------------------------------------------------------
   printfonts_test.cpp -- the printer font list: one record per
                          family in the printer's order, at most 400,
                          none without a printer; four entries per
                          family in the editor's font list
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include "printhelp.h"

using namespace printhelp;

namespace
{
    struct PrintFontsTest : ::testing::Test
    {
        void SetUp() override { NoFonts(); }
        void TearDown() override
        {
            NoFonts();
            TestUnregisterPrinterDriver("REC");
            RemoveWinIni();
        }
    };

    BOOL QuietProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

    std::string Entry(HWND dlg, int k)
    {
        char buf[64] = {};
        SendDlgItemMessage(dlg, 230, CB_GETLBTEXT, k, reinterpret_cast<LPARAM>(buf));
        return buf;
    }
}

TEST_F(PrintFontsTest, FamiliesInThePrintersOrder)
{
    TestPrinterSetup s;
    s.families = { "Zeta Serif", "Alpha", "Courier Like Mono" };
    TestRegisterPrinterDriver("REC", s);
    SetDeviceEntry("Rec,REC,LPT1:");
    FontEnumeration(0);
    ASSERT_EQ(NumOfFonts, 3);
    EXPECT_STREQ(LogFontPtr[0]->lfFaceName, "Zeta Serif");
    EXPECT_STREQ(LogFontPtr[1]->lfFaceName, "Alpha");
    EXPECT_STREQ(LogFontPtr[2]->lfFaceName, "Courier Like Mono");
    EXPECT_EQ(LogFontPtr[1]->lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(LogFontPtr[1]->lfEscapement, 0);
}

/* No record beyond the 400th: the enumeration stops there. */
TEST_F(PrintFontsTest, AtMostFourHundredFamilies)
{
    TestPrinterSetup s;
    for (int k = 0; k < 450; ++k)
        s.families.push_back("Face " + std::to_string(k));
    TestRegisterPrinterDriver("REC", s);
    SetDeviceEntry("Rec,REC,LPT1:");
    FontEnumeration(0);
    ASSERT_EQ(NumOfFonts, 400);
    EXPECT_STREQ(LogFontPtr[399]->lfFaceName, "Face 399");
}

TEST_F(PrintFontsTest, NoPrinterNoFonts)
{
    SetDeviceEntry(",,,");
    FontEnumeration(0);
    EXPECT_EQ(NumOfFonts, 0);
    HWND dlg = CreateDialog(0, "QC", 0, QuietProc);
    ASSERT_NE(dlg, 0);
    FillFontList(dlg, 230);
    EXPECT_EQ(SendDlgItemMessage(dlg, 230, CB_GETCOUNT, 0, 0), 0);
    DestroyWindow(dlg);
}

/* Family k at entries 4k .. 4k + 3; entry 6 is family 1 in italic,
   entry 4k + 3 family k in bold italic. A 31-character name makes
   the longest entry, 43 characters. */
TEST_F(PrintFontsTest, FourEntriesPerFamily)
{
    TestPrinterSetup s;
    s.families = { "Alpha", "Beta Sans", "A Face Name Of 31 Characters Ok" };
    TestRegisterPrinterDriver("REC", s);
    SetDeviceEntry("Rec,REC,LPT1:");
    FontEnumeration(0);
    ASSERT_EQ(NumOfFonts, 3);

    HWND dlg = CreateDialog(0, "QC", 0, QuietProc);
    ASSERT_NE(dlg, 0);
    FillFontList(dlg, 230);
    ASSERT_EQ(SendDlgItemMessage(dlg, 230, CB_GETCOUNT, 0, 0), 12);
    const char* const want[12] = {
        "Alpha", "Alpha Bold", "Alpha Italic", "Alpha Italic Bold",
        "Beta Sans", "Beta Sans Bold", "Beta Sans Italic", "Beta Sans Italic Bold",
        "A Face Name Of 31 Characters Ok", "A Face Name Of 31 Characters Ok Bold",
        "A Face Name Of 31 Characters Ok Italic", "A Face Name Of 31 Characters Ok Italic Bold",
    };
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(Entry(dlg, k), want[k]) << k;
    EXPECT_EQ(Entry(dlg, 6), "Beta Sans Italic");
    EXPECT_EQ(Entry(dlg, 4 * 2 + 3).size(), 43u);
    DestroyWindow(dlg);
}

/* The families of a real printer: those that write Latin text,
   each once, none longer than the record's 31 characters, without
   fontconfig's aliases and the symbol faces. */
TEST_F(PrintFontsTest, PdfPrinterOffersTheInstalledFamilies)
{
    SetDeviceEntry("PDF file,PDF,labels.pdf");
    FontEnumeration(0);
    std::vector<std::string> names;
    for (int k = 0; k < NumOfFonts; ++k)
        names.push_back(LogFontPtr[k]->lfFaceName);
    for (const char* f : { "DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif",
                           "Liberation Mono", "Liberation Sans", "Liberation Serif" })
        EXPECT_EQ(std::count(names.begin(), names.end(), f), 1) << f;
    for (const std::string& n : names)
    {
        EXPECT_EQ(n.find(" ["), std::string::npos) << n;
        EXPECT_LE(n.size(), 31u) << n;
    }
    /* no alias of a listed family, no face of symbols */
    for (const char* f : { "Sans Serif", "Serif", "Monospace", "D050000L", "Standard Symbols PS" })
        EXPECT_EQ(std::count(names.begin(), names.end(), f), 0) << f;
}
