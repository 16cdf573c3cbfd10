/*-----------------------------------------------------------------
   screenunits_test.cpp -- the program-wide units (the main window's
                           font, the cancel dialog's units, the font
                           of the families without a face) are what
                           they were before sheets came from files

   They are the smallest over the maximised editors, and the editors
   made for the sheets of today and for a user's sheet are among them
   now. The figures are those the program chose on each screen before
   any sheet was read from a file, taken from a run of it then: the
   font's pixel size, the pixels of four units across and of ten down
   (0: the fixed metrics give eight units down).
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "catalogue/catalogue.h"
#include "common/todaysheets.h"
#include "labels/sheeteditor.h"
#include "testsupport.h"

TEST(ScreenUnits, StayWhatTheyWereWithTheSheetsOfTodayAndAUsersSheet)
{
    ASSERT_EQ(AddTodaysSheets(), NUMLAYOUTS);
    ASSERT_EQ(AddUsersSheet(), NUMLAYOUTS + NUMBUILTINSHEETS);
    for (short k = NUMLAYOUTS; k < NumSheets(); k++)
    {
        const DLGTEMPLATEDEF* t = FindDialogResource(EditorTemplateName(k));
        ASSERT_NE(t, nullptr) << SheetOf(k).name;
        EXPECT_NE(t->style & WS_MAXIMIZE, 0u) << SheetOf(k).name;
    }

    struct Screen { const char* size; const char* metrics; TestUnits units; };
    const Screen screens[] = {
        { "640x480",   "16,7,0", { 10,  7,  0 } },
        { "1280x800",  "",       { 21, 16, 33 } },
        { "1920x1080", "",       { 30, 23, 45 } },
    };
    const char* size = std::getenv("QUENLO_SCREEN_SIZE");
    const char* metrics = std::getenv("QUENLO_SYSTEM_FONT_METRICS");
    ASSERT_NE(size, nullptr);
    const Screen* screen = nullptr;
    for (const Screen& s : screens)
        if (std::string(s.size) == size && std::string(s.metrics) == (metrics ? metrics : ""))
            screen = &s;
    ASSERT_NE(screen, nullptr) << "no figures for the screen " << size;

    TestUnits u = TestScreenUnits();
    EXPECT_EQ(u.pixelSize, screen->units.pixelSize);
    EXPECT_EQ(u.baseX, screen->units.baseX);
    EXPECT_EQ(u.tenY, screen->units.tenY);
}
