/*-----------------------------------------------------------------
   editorprint_test.cpp -- the editor's font list and its line font,
                           and "Print Labels" with its question: what
                           Yes and No store, and what reaches the
                           page (a PDF file, read back with poppler)
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editorrun.h"
#include "labels/labelstore.h"
#include "print/print.h"
#include "common/testfiles.h"

namespace
{
    /* The printer font list as start-up leaves it, with these families. */
    void SetFonts(std::vector<const char*> names)
    {
        for (int k = 0; k < NumOfFonts; k++)
            delete LogFontPtr[k];
        NumOfFonts = 0;
        face = 0;
        for (const char* name : names)
        {
            LOGFONT* lf = new LOGFONT{};
            std::strncpy(lf->lfFaceName, name, LF_FACESIZE - 1);
            lf->lfWeight = FW_NORMAL;
            lf->lfHeight = 100;                  /* whatever the printer said */
            LogFontPtr[NumOfFonts++] = lf;
        }
    }

    void Click(HWND dlg, int id)
    {
        SetFocus(GetDlgItem(dlg, id));
        TestClick(GetDlgItem(dlg, id));
    }

    void TypeInto(HWND dlg, int j, const char* text)
    {
        HWND line = GetDlgItem(dlg, IDC_FIRSTLINE + j);
        SetFocus(line);
        SendMessage(line, EM_SETSEL, 0, MAKELPARAM(0, -1));
        TestTypeText(text);
    }

    HFONT FontOf(HWND dlg, int id) { return (HFONT)SendDlgItemMessage(dlg, id, WM_GETFONT, 0, 0); }

    std::string FaceOf(HFONT font)
    {
        HDC hdc = GetDC(0);
        HGDIOBJ old = SelectObject(hdc, font);
        char name[LF_FACESIZE] = {};
        GetTextFace(hdc, sizeof name, name);
        SelectObject(hdc, old);
        ReleaseDC(0, hdc);
        return name;
    }

    struct EditorPrintTest : ::testing::Test
    {
        std::filesystem::path winIni = std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "quenlo" / "win.ini";
        std::string pdf = (std::filesystem::current_path() / "labels.pdf").string();

        void SetUp() override
        {
            /* the default printer: a PDF file in the working folder */
            std::filesystem::create_directories(winIni.parent_path());
            std::ofstream(winIni) << "[windows]\ndevice=PDF file,PDF," << pdf << "\n";
            std::filesystem::remove(pdf);
            SetFonts({ "DejaVu Sans" });
        }

        void TearDown() override
        {
            std::filesystem::remove(winIni);
            SetFonts({});
        }

        std::string PrintedText() { return Shell("pdftotext '" + pdf + "' -"); }
    };
}

/* ---- the font list ------------------------------------------------------ */

TEST(EditorLineFont, TheFontListPutsTheChosenFaceOnEveryLine)
{
    SetFonts({ "DejaVu Sans", "Liberation Serif" });
    RunEditor(IndxMEMOREX, {
        [](HWND dlg) {
            /* selected by the program at opening: nothing changes yet */
            EXPECT_EQ(SendDlgItemMessage(dlg, IDC_FONTLIST, CB_GETCOUNT, 0, 0), 8);
            EXPECT_EQ(SendDlgItemMessage(dlg, IDC_FONTLIST, CB_GETCURSEL, 0, 0), 0);
            EXPECT_EQ(LFont, 0);
            EXPECT_EQ(FontOf(dlg, 256), NwFont);

            /* the first notice, only gaining the focus: family 0, regular */
            LogFontPtr[0]->lfWeight = FW_BOLD;
            LogFontPtr[0]->lfItalic = 1;
            SetFocus(GetDlgItem(dlg, IDC_FONTLIST));
        },
        [](HWND dlg) {
            ASSERT_NE(LFont, 0);
            EXPECT_EQ(face, 0);
            EXPECT_EQ(LogFontPtr[0]->lfWeight, FW_NORMAL);
            EXPECT_EQ(LogFontPtr[0]->lfItalic, 0);
            EXPECT_EQ(LogFontPtr[0]->lfHeight, Displaylf.lfHeight);
            EXPECT_EQ(LogFontPtr[0]->lfWidth, 0);
            for (int j = 0; j < 15; j++)                      /* hidden slots and line 255 too */
                EXPECT_EQ(FontOf(dlg, IDC_FIRSTLINE + j), LFont) << j;
            EXPECT_EQ(FaceOf(LFont), "DejaVu Sans");

            /* entry 4k + 3: family k in italic bold */
            for (int i = 0; i < 7; i++)
                TestTypeKey(VK_DOWN);
        },
        [](HWND dlg) {
            EXPECT_EQ(SendDlgItemMessage(dlg, IDC_FONTLIST, CB_GETCURSEL, 0, 0), 7);
            EXPECT_EQ(face, 1);
            EXPECT_EQ(LogFontPtr[1]->lfWeight, FW_BOLD);
            EXPECT_EQ(LogFontPtr[1]->lfItalic, 1);
            EXPECT_EQ(FaceOf(LFont), "Liberation Serif");
            EXPECT_EQ(FontOf(dlg, 255), LFont);
            /* entry 4k afterwards: the same record regular again */
            for (int i = 0; i < 3; i++)
                TestTypeKey(VK_UP);
        },
        [](HWND dlg) {
            EXPECT_EQ(SendDlgItemMessage(dlg, IDC_FONTLIST, CB_GETCURSEL, 0, 0), 4);
            EXPECT_EQ(face, 1);
            EXPECT_EQ(LogFontPtr[1]->lfWeight, FW_NORMAL);
            EXPECT_EQ(LogFontPtr[1]->lfItalic, 0);
            AnswerNoUntilClosed(dlg);
            Click(dlg, IDC_QUIT);
        },
    });
    /* the choice outlives the editor; its font does not */
    EXPECT_EQ(face, 1);
    EXPECT_EQ(LFont, 0);
    EXPECT_EQ(NwFont, 0);
    SetFonts({});
}

/* With no printer fonts the list stays empty and the lines keep the
   display font, whatever the list reports. */
TEST(EditorLineFont, WithoutPrinterFontsTheLinesKeepTheDisplayFont)
{
    SetFonts({});
    RunEditor(IndxQC, {
        [](HWND dlg) {
            EXPECT_EQ(SendDlgItemMessage(dlg, IDC_FONTLIST, CB_GETCOUNT, 0, 0), 0);
            SetFocus(GetDlgItem(dlg, IDC_FONTLIST));
        },
        [](HWND dlg) {
            EXPECT_EQ(LFont, 0);
            EXPECT_EQ(FontOf(dlg, 255), NwFont);
            AnswerNoUntilClosed(dlg);
            Click(dlg, IDC_QUIT);
        },
    });
}

/* ---- printing ------------------------------------------------------------- */

/* A label typed over with the same lengths is offered for storing;
   Yes stores it, and the page shows it. */
TEST_F(EditorPrintTest, YesStoresTheChangedLabelAndPrintsIt)
{
    TestPrintDialogView view;
    std::vector<TestModalStep> boxes;   /* taken before the editor asks on closing */
    RunEditor(IndxQC, {
        [](HWND dlg) { TypeInto(dlg, 0, "ABC"); TypeInto(dlg, 1, "Tax1994"); },
        [](HWND dlg) { Click(dlg, IDC_SAVELABEL); },
        [](HWND dlg) { TypeInto(dlg, 0, "XYZ"); },
        [&](HWND dlg) {
            TestModalStep yes;
            yes.answer = IDYES;
            TestModalScript({ yes });
            TestAnswerPrintDialog(true, &view);
            Click(dlg, IDC_PRINT);
        },
        [&](HWND dlg) {
            EXPECT_EQ(std::string(Labelptrs[0], 10), "XYZTax1994");
            boxes = TestModalScriptEnd();
            AnswerNoUntilClosed(dlg);
            Click(dlg, IDC_QUIT);
        },
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].seen);
    EXPECT_FALSE(boxes[0].seenFileDialog);
    EXPECT_EQ(boxes[0].title, "Print Labels");
    EXPECT_EQ(boxes[0].text, "Save the Label you were working on before printing?");
    EXPECT_TRUE(view.seen);
    std::string page = PrintedText();
    EXPECT_NE(page.find("XYZ"), std::string::npos) << page;
    EXPECT_EQ(page.find("ABC"), std::string::npos) << page;
}

/* No prints the stored label; the typed text stays in the lines. */
TEST_F(EditorPrintTest, NoPrintsTheStoredLabelAndKeepsTheTypedText)
{
    TestPrintDialogView view;
    std::vector<TestModalStep> boxes;   /* taken before the editor asks on closing */
    RunEditor(IndxQC, {
        [](HWND dlg) { TypeInto(dlg, 0, "OLD"); },
        [](HWND dlg) { Click(dlg, IDC_SAVELABEL); },
        [](HWND dlg) { TypeInto(dlg, 0, "NEWER"); },
        [&](HWND dlg) {
            TestModalStep no;
            no.answer = IDNO;
            TestModalScript({ no });
            TestAnswerPrintDialog(true, &view);
            Click(dlg, IDC_PRINT);
        },
        [&](HWND dlg) {
            EXPECT_EQ(TextOf(dlg, 255), "NEWER");
            EXPECT_EQ(Counts[0][0], 3);
            boxes = TestModalScriptEnd();
            AnswerNoUntilClosed(dlg);
            Click(dlg, IDC_QUIT);
        },
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Print Labels");
    std::string page = PrintedText();
    EXPECT_NE(page.find("OLD"), std::string::npos) << page;
    EXPECT_EQ(page.find("NEWER"), std::string::npos) << page;
}

/* An unchanged label is printed without a question. */
TEST_F(EditorPrintTest, AnUnchangedLabelIsPrintedWithoutAQuestion)
{
    TestPrintDialogView view;
    std::vector<TestModalStep> boxes;   /* taken before the editor asks on closing */
    RunEditor(IndxQC, {
        [](HWND dlg) { TypeInto(dlg, 0, "Same"); },
        [](HWND dlg) { Click(dlg, IDC_SAVELABEL); },
        [&](HWND dlg) {
            TestModalScript({});                       /* a question would be cancelled and recorded */
            TestAnswerPrintDialog(false, &view);       /* cancelled: nothing printed */
            Click(dlg, IDC_PRINT);
        },
        [&](HWND dlg) { boxes = TestModalScriptEnd(); AnswerNoUntilClosed(dlg); Click(dlg, IDC_QUIT); },
    });
    EXPECT_EQ(boxes.size(), 0u);
    EXPECT_TRUE(view.seen);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

/* The PDF's title names the set the labels were last saved in or
   loaded from, and the sheet; labels of no set are the program's. */
TEST_F(EditorPrintTest, ThePdfTitleNamesTheSetSaved)
{
    const std::string set = (std::filesystem::current_path() / "office.txt").string();
    std::filesystem::remove(set);
    auto title = [this] {
        std::string info = Shell("pdfinfo '" + pdf + "'");
        size_t at = info.find("Title:");
        if (at == std::string::npos)
            return std::string("(no title)");
        at = info.find_first_not_of(' ', at + 6);
        return info.substr(at, info.find('\n', at) - at);
    };
    std::string before, after;
    RunEditor(IndxQC, {
        [](HWND dlg) { TypeInto(dlg, 0, "TITLED"); },
        [](HWND dlg) { Click(dlg, IDC_SAVELABEL); },
        [&](HWND dlg) {
            TestModalScript({});
            TestAnswerPrintDialog(true);
            Click(dlg, IDC_PRINT);
        },
        [&](HWND dlg) {
            TestModalScriptEnd();
            before = title();
            TestModalStep name;
            name.fileDialog = true;
            name.name = set;
            TestModalStep ok;
            ok.answer = IDOK;
            TestModalScript({ name, ok });
            SendMessage(dlg, WM_COMMAND, IDC_SAVESET, 0);
        },
        [&](HWND dlg) {
            TestModalScriptEnd();
            TestModalScript({});
            TestAnswerPrintDialog(true);
            Click(dlg, IDC_PRINT);
        },
        [&](HWND dlg) {
            TestModalScriptEnd();
            after = title();
            AnswerNoUntilClosed(dlg);
            Click(dlg, IDC_QUIT);
        },
    });
    EXPECT_EQ(before, "Quenlo \xE2\x80\x94 QUALITY CHECKED");
    EXPECT_TRUE(std::filesystem::exists(set));
    EXPECT_EQ(after, "office.txt \xE2\x80\x94 QUALITY CHECKED");
}

/* win.ini names a printer that is not there: start-up found no fonts
   on it, and "Print Labels" tells that the sheet was not printed and
   why, once; the editor goes on. */
TEST_F(EditorPrintTest, APrinterThatIsNotThereIsTold)
{
    std::ofstream(winIni) << "[windows]\r\ndevice=Nowhere Printer,CUPS,CUPS:\r\n";
    SetFonts({});
    std::vector<TestModalStep> boxes;
    RunEditor(IndxQC, {
        [](HWND dlg) { TypeInto(dlg, 0, "Kept"); },
        [](HWND dlg) { Click(dlg, IDC_SAVELABEL); },
        [&](HWND dlg) {
            TestModalStep ok;
            ok.answer = IDOK;
            TestModalScript({ ok });
            Click(dlg, IDC_PRINT);
        },
        [&](HWND dlg) {
            EXPECT_TRUE(IsWindowEnabled(dlg));
            EXPECT_EQ(std::string(Labelptrs[0], 4), "Kept");
            boxes = TestModalScriptEnd();
            AnswerNoUntilClosed(dlg);
            Click(dlg, IDC_QUIT);
        },
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0].seenFileDialog);
    EXPECT_EQ(boxes[0].title, "PRINT");
    EXPECT_EQ(boxes[0].text, "The sheet was not printed: there is no printer \"Nowhere Printer\" (the printer named in "
                             + winIni.string() + ").");
    EXPECT_FALSE(std::filesystem::exists(pdf));
}
