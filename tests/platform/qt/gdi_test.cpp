/*-----------------------------------------------------------------
   gdi_test.cpp -- device contexts and drawing objects that are still
                   in use: a DC deleted while one of its escapes runs,
                   an object deleted while a DC draws with it
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform.h"
#include "testsupport.h"

namespace
{
    struct GdiTest : ::testing::Test
    {
        std::shared_ptr<std::vector<TestPrinterCall>> log;
        TestPrinterSetup setup;
        HDC dc = 0;

        void Open()
        {
            log = TestRegisterPrinterDriver("GDITEST", setup);
            dc = CreateDC("GDITEST", "Test printer", "LPT1:", nullptr);
            ASSERT_NE(dc, 0);
        }
        void TearDown() override
        {
            if (dc)
                DeleteDC(dc);
            TestUnregisterPrinterDriver("GDITEST");
        }
        std::vector<TestPrinterCall> Calls(const char* what) const
        {
            std::vector<TestPrinterCall> out;
            for (const TestPrinterCall& c : *log)
                if (c.what == what)
                    out.push_back(c);
            return out;
        }
    };

    /* what DeleteDC answered inside the job, and on which escape */
    HDC jobDC = 0;
    std::vector<BOOL> answers;

    BOOL DeletingAbortProc(HDC hdc, int)
    {
        answers.push_back(DeleteDC(hdc));
        return TRUE;
    }
}

/* The abort procedure runs at each page and before the output: a
   DeleteDC from it is refused, and the job goes on to the end on the
   DC it was started on. */
TEST_F(GdiTest, DeleteDCFromTheAbortProcedureIsRefusedAndTheJobGoesOn)
{
    Open();
    answers.clear();
    ASSERT_GT(Escape(dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(&DeletingAbortProc), nullptr), 0);
    ASSERT_GT(Escape(dc, STARTDOC, 3, "job", nullptr), 0);
    TextOut(dc, 10, 20, "one", 3);
    EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    TextOut(dc, 30, 40, "two", 3);
    EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    EXPECT_EQ(answers, (std::vector<BOOL>{ FALSE, FALSE }));   /* at NEWFRAME and at ENDDOC */

    auto sent = Calls("Sent");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].a, 2);   /* both pages */
    EXPECT_EQ(Calls("DeleteDC").size(), 0u);

    /* once the escape is over, the DC goes as asked, and only once */
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(Calls("DeleteDC").size(), 1u);
    dc = 0;
}

/* The same from inside a driver's escape (the user's Cancel pressed
   while a page goes out, say), for each escape of a job. */
TEST_F(GdiTest, DeleteDCFromInsideAnEscapeIsRefused)
{
    answers.clear();
    setup.beforeEscape = [](int) { answers.push_back(DeleteDC(jobDC)); };
    Open();
    jobDC = dc;
    const int escapes[] = { STARTDOC, NEWFRAME, ENDDOC };
    ASSERT_GT(Escape(dc, STARTDOC, 3, "job", nullptr), 0);
    TextOut(dc, 10, 20, "one", 3);
    EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    EXPECT_EQ(answers, std::vector<BOOL>(std::size(escapes), FALSE));
    EXPECT_EQ(Calls("Sent").size(), 1u);

    POINT size{};
    EXPECT_GT(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size), 0);   /* the DC still answers */
    EXPECT_EQ(size.x, setup.paperWidth);
    EXPECT_EQ(size.y, setup.paperHeight);
}

/* A font, pen or brush selected into a DC is not deleted: the DC keeps
   drawing with it, and an object made afterwards gets a handle of its
   own. Selected out, it goes. */
TEST_F(GdiTest, DeletingAnObjectStillSelectedIsRefused)
{
    Open();
    LOGFONT lf{};
    lf.lfHeight = 37;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    HFONT font = CreateFontIndirect(&lf);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 200));
    ASSERT_NE(font, 0);
    ASSERT_NE(pen, 0);
    ASSERT_NE(brush, 0);

    const HGDIOBJ objects[] = { font, pen, brush };
    std::vector<HGDIOBJ> before;
    for (HGDIOBJ o : objects)
        before.push_back(SelectObject(dc, o));
    for (HGDIOBJ o : objects)
        EXPECT_FALSE(DeleteObject(o)) << "object " << o;

    /* a new font does not take the selected one's place */
    LOGFONT other = lf;
    other.lfHeight = 11;
    HFONT later = CreateFontIndirect(&other);
    for (HGDIOBJ o : objects)
        EXPECT_NE(later, o);
    ASSERT_GT(Escape(dc, STARTDOC, 3, "job", nullptr), 0);
    TextOut(dc, 10, 20, "text", 4);
    ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    auto outs = Calls("TextOut");
    ASSERT_EQ(outs.size(), 1u);
    EXPECT_EQ(outs[0].font.lfHeight, 37);

    /* selected out again, each goes */
    for (HGDIOBJ o : before)
        SelectObject(dc, o);
    for (HGDIOBJ o : objects)
    {
        EXPECT_TRUE(DeleteObject(o)) << "object " << o;
        EXPECT_FALSE(DeleteObject(o)) << "object " << o;
    }
    EXPECT_TRUE(DeleteObject(later));
}

/* The DC gone, what was selected into it can go. */
TEST_F(GdiTest, AnObjectOfAGoneDCCanBeDeleted)
{
    Open();
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    SelectObject(dc, pen);
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_TRUE(DeleteDC(dc));
    dc = 0;
    EXPECT_TRUE(DeleteObject(pen));
}

/* A font made with a width is stretched from the face's average letter
   width at its size, which the program takes from the face's tables
   without loading the face at that size: it is what Qt measures there,
   at every size, weight and slant. */
TEST(GdiFonts, TheAverageWidthTakenFromTheFaceIsWhatQtMeasuresAtTheSize)
{
    const char* faces[] = { "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono",
                            "Liberation Sans", "Liberation Serif", "Liberation Mono" };
    for (const char* face : faces)
        for (int weight : { FW_NORMAL, FW_BOLD, FW_EXTRABOLD })
            for (bool italic : { false, true })
                for (int px = 1; px <= 120; ++px)
                {
                    TestAverageWidth w = TestAverageWidthAt(face, weight, italic, px);
                    ASSERT_GT(w.measured, 0) << face;
                    ASSERT_EQ(w.taken, w.measured) << face << " weight " << weight << (italic ? " italic" : "") << " at " << px << " px";
                }
}
