/*-----------------------------------------------------------------
   printsetup_test.cpp -- the default printer from the profile, the
                          device entry's parts, the job's set-up on
                          modern and old drivers, the device-mode
                          block
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "printhelp.h"

using namespace printhelp;

namespace
{
    struct PrintSetupTest : ::testing::Test
    {
        HWND owner = 0;
        void SetUp() override { owner = MakeOwner(); }
        void TearDown() override
        {
            for (const char* n : { "REC", "OLD", "NONE", "ABCDEFGHIJK", "ABCDEFGHIJKL" })
                TestUnregisterPrinterDriver(n);
            if (dmAlloc)
            {
                GlobalUnlock(dmAlloc);
                GlobalFree(dmAlloc);
                dmAlloc = 0;
            }
            DestroyWindow(owner);
            RemoveWinIni();
            unsetenv("PRINTER");
            TestPump();
        }
    };
}

/* The device entry is cut into its three parts: the device
   name to the first comma (blanks kept), the driver ended by a comma
   or a blank, the port to the next comma (blanks inside kept, blanks
   around it dropped), the rest ignored. */
TEST_F(PrintSetupTest, DeviceEntryParts)
{
    struct Case { const char* entry; const char* device; const char* driver; const char* port; };
    const Case cases[] = {
        { "Label Recorder,REC,LPT1:",          "Label Recorder",   "REC", "LPT1:" },
        { "Two  Blanks  Inside ,REC,LPT1:",    "Two  Blanks  Inside ", "REC", "LPT1:" },
        { ",,  Lead ,REC,LPT1:",               "  Lead ",          "REC", "LPT1:" },
        { "Rec,  REC LPT1:",                   "Rec",              "REC", "LPT1:" },
        { "Rec,REC,LPT1:,LPT2:,more",          "Rec",              "REC", "LPT1:" },
        { ",,Rec,REC,LPT1:",                   "Rec",              "REC", "LPT1:" },
        { "Rec,ABCDEFGHIJK,LPT1:",             "Rec",              "ABCDEFGHIJK", "LPT1:" },
        { "Rec,REC,/home/me/my labels.pdf",    "Rec",              "REC", "/home/me/my labels.pdf" },
        { "Rec,REC  , two words  ,more",       "Rec",              "REC", "two words" },
        /* read whole, far beyond the 79 characters of an 80-byte copy */
        { "A printer whose name alone is longer than the eighty bytes of the set-up's copy,REC,LPT1:",
          "A printer whose name alone is longer than the eighty bytes of the set-up's copy", "REC", "LPT1:" },
        { "Rec,REC,/home/someone/Documents/diskette labels/from the old machine/kept by year/1994 backup.pdf",
          "Rec", "REC", "/home/someone/Documents/diskette labels/from the old machine/kept by year/1994 backup.pdf" },
        { "Rec,REC",                           nullptr,            nullptr, nullptr },
        { "Rec,REC,  ",                        nullptr,            nullptr, nullptr },
    };
    TestRegisterPrinterDriver("ABCDEFGHIJK", TestPrinterSetup{});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry);
        auto log = TestRegisterPrinterDriver("REC", TestPrinterSetup{});
        SetDeviceEntry(c.entry);
        HDC dc = GetPrinterDC();
        if (!c.port)
        {
            EXPECT_EQ(dc, 0) << "an entry without a port is no printer";
            continue;
        }
        ASSERT_NE(dc, 0);
        EXPECT_STREQ(szDevice, c.device);
        EXPECT_STREQ(szDriver, c.driver);
        EXPECT_STREQ(szOutput, c.port);
        DeleteDC(dc);
    }
    auto log = TestRegisterPrinterDriver("REC", TestPrinterSetup{});
    SetDeviceEntry("Label Recorder,REC,LPT1:");
    HDC dc = GetPrinterDC();
    DeleteDC(dc);
    auto created = Calls(*log, "CreateDC");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].text, "Label Recorder");
}

/* A missing part, a driver name too long for its 16-byte file name,
   or a driver that is not there: no printer, and no message. */
TEST_F(PrintSetupTest, NoUsablePrinter)
{
    TestRegisterPrinterDriver("REC", TestPrinterSetup{});
    TestRegisterPrinterDriver("ABCDEFGHIJKL", TestPrinterSetup{});
    for (const char* entry : { ",,,", "", "Rec", "Rec,REC", "Rec,REC,", "Rec,,LPT1:", "Rec,ABCDEFGHIJKL,LPT1:",
                               "Rec,NOSUCH,LPT1:" })
    {
        SCOPED_TRACE(entry);
        SetDeviceEntry(entry);
        EXPECT_EQ(GetPrinterDC(), 0);
        EXPECT_EQ(PaperSetUp(owner, 1, 1), 0);
        EXPECT_FALSE(TestModalBoxOpen());
    }
}

/* The modern path: size query, then the input record merged into the
   driver's settings without a dialog, then the Print dialog with the
   merged block and the job's flags. */
TEST_F(PrintSetupTest, ModernDriverMergesPaperAndOrientation)
{
    TestPrinterSetup s;
    s.sizeAnswer = 100;   /* the public record and 32 bytes of its own */
    auto log = TestRegisterPrinterDriver("REC", s);
    SetDeviceEntry("A printer name that is longer than thirty-one,REC,LPT1:");
    HDC dc = PaperSetUp(owner, 2, 5);
    ASSERT_NE(dc, 0);

    auto calls = Calls(*log, "ExtDeviceMode");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].a, 0);
    EXPECT_EQ(calls[1].a, DM_COPY | DM_MODIFY);
    const DEVMODE& in = calls[1].devmode;
    EXPECT_STREQ(in.dmDeviceName, "A printer name that is longer t");   /* 31 and the NUL */
    EXPECT_EQ(in.dmSpecVersion, 0x030A);
    EXPECT_EQ(in.dmDriverVersion, 0);
    EXPECT_EQ(in.dmSize, 68);
    EXPECT_EQ(in.dmDriverExtra, 0);
    EXPECT_EQ(in.dmFields, 3u);
    EXPECT_EQ(in.dmOrientation, 2);
    EXPECT_EQ(in.dmPaperSize, 5);
    EXPECT_EQ(in.dmScale, 0);
    EXPECT_EQ(in.dmCopies, 0);

    ASSERT_NE(dmAlloc, 0);
    EXPECT_EQ(GlobalSize(dmAlloc), 100u);
    EXPECT_EQ(pd.hDevMode, dmAlloc);
    EXPECT_EQ(pd.lStructSize, 52u);
    EXPECT_EQ(pd.hwndOwner, owner);
    EXPECT_EQ(pd.nCopies, 1);
    auto dlg = Calls(*log, "PrintDlg");
    ASSERT_EQ(dlg.size(), 1u);
    EXPECT_EQ(dlg[0].flags, PD_RETURNDC | PD_NOPAGENUMS | PD_COLLATE | PD_HIDEPRINTTOFILE);
    EXPECT_EQ(dlg[0].devmode.dmOrientation, 2);
    EXPECT_EQ(dlg[0].devmode.dmPaperSize, 5);
    EXPECT_EQ(dlg[0].devmode.dmDriverExtra, 32);
    EXPECT_TRUE(Calls(*log, "DeviceMode").empty());
    DeleteDC(dc);
}

/* A4 goes to the driver as its code alone; a size of the user's own
   as DMPAPER_USER with its width and length in 0.1 mm, which the PDF
   printer's driver keeps through its merge and makes its page of:
   101.6 x 152.5 mm at 1200 per inch is 4 in = 4800 across and
   1525 / 254 x 1200 = 7204.7, 7205 down, to the nearest unit. */
TEST_F(PrintSetupTest, PaperOfTheUsersOwnReachesTheDriverWhole)
{
    auto log = TestRegisterPrinterDriver("REC", TestPrinterSetup{});
    SetDeviceEntry("Rec,REC,LPT1:");
    struct Case { short paper, width, length; DWORD fields; };
    const Case cases[] = {
        { DMPAPER_A4,   0,    0,    DM_ORIENTATION | DM_PAPERSIZE },
        { DMPAPER_USER, 1016, 1525, DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.paper);
        HDC dc = PaperSetUp(owner, 1, c.paper, c.width, c.length);
        ASSERT_NE(dc, 0);
        DeleteDC(dc);
        const DEVMODE in = Calls(*log, "ExtDeviceMode").back().devmode;
        EXPECT_EQ(in.dmFields, c.fields);
        EXPECT_EQ(in.dmPaperSize, c.paper);
        EXPECT_EQ(in.dmPaperWidth, c.width);
        EXPECT_EQ(in.dmPaperLength, c.length);
    }

    const std::string pdf = (std::filesystem::current_path() / "user-paper.pdf").string();
    DEVMODE in{}, out{};
    in.dmFields = DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_PRINTQUALITY;
    in.dmPaperSize = DMPAPER_USER;
    in.dmPaperWidth = 1016;
    in.dmPaperLength = 1525;
    in.dmPrintQuality = 1200;
    ASSERT_TRUE(StorePdfSettings(pdf, in, &out));
    EXPECT_EQ(out.dmPaperSize, DMPAPER_USER);
    EXPECT_EQ(out.dmPaperWidth, 1016);
    EXPECT_EQ(out.dmPaperLength, 1525);
    SetDeviceEntry("PDF file,PDF," + pdf);
    HDC dc = GetPrinterDC();
    ASSERT_NE(dc, 0);
    POINT pt{}, off{ -1, -1 };
    Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &pt);
    Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &off);
    EXPECT_EQ(pt.x, 4800);
    EXPECT_EQ(pt.y, 7205);
    EXPECT_EQ(off.x, 0);
    EXPECT_EQ(off.y, 0);
    DeleteDC(dc);

    /* a paper longer than legal keeps its coordinates within 16 bits:
       400 x 500 mm asked for at 2340 per inch (19.69 in x 2340 =
       46,063 down) is made at half that, 1170: 400 / 25.4 x 1170 =
       18425.2 across, 500 / 25.4 x 1170 = 23031.5 down */
    in.dmPaperWidth = 4000;
    in.dmPaperLength = 5000;
    in.dmPrintQuality = 2340;
    ASSERT_TRUE(StorePdfSettings(pdf, in, &out));
    dc = GetPrinterDC();
    ASSERT_NE(dc, 0);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 1170);
    Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &pt);
    EXPECT_EQ(pt.x, 18425);
    EXPECT_EQ(pt.y, 23031);
    DeleteDC(dc);

    /* a code the driver knows after it sets the size of that code */
    in.dmPaperSize = DMPAPER_A4;
    in.dmFields = DM_PAPERSIZE;
    ASSERT_TRUE(StorePdfSettings(pdf, in, &out));
    EXPECT_EQ(out.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(out.dmPaperWidth, 2100);
    EXPECT_EQ(out.dmPaperLength, 2970);
}

/* The block is freed by the next set-up before anything else, also
   when that set-up then fails; a driver that answers a size below the
   record's own gets no block and no job. */
TEST_F(PrintSetupTest, DeviceModeBlockLivesUntilTheNextSetUp)
{
    auto log = TestRegisterPrinterDriver("REC", TestPrinterSetup{});
    SetDeviceEntry("Rec,REC,LPT1:");
    HDC dc = PaperSetUp(owner, 1, 1);
    ASSERT_NE(dc, 0);
    DeleteDC(dc);
    HGLOBAL first = dmAlloc;
    ASSERT_NE(first, 0);
    EXPECT_EQ(GlobalSize(first), 68u);

    /* a second job in a row */
    dc = PaperSetUp(owner, 1, 5);
    ASSERT_NE(dc, 0);
    DeleteDC(dc);
    EXPECT_NE(dmAlloc, 0);
    EXPECT_EQ(Calls(*log, "PrintDlg").back().devmode.dmPaperSize, 5);

    TestPrinterSetup small;
    small.sizeAnswer = 67;
    TestRegisterPrinterDriver("REC", small);
    EXPECT_EQ(PaperSetUp(owner, 1, 1), 0);
    EXPECT_EQ(dmAlloc, 0);
    EXPECT_EQ(GlobalSize(first), 0u);   /* freed, and no block took its place */
    EXPECT_FALSE(TestModalBoxOpen());

    /* the Print dialog cancelled: no device context, the block stays */
    TestPrinterSetup cancel;
    cancel.confirmPrintDialog = false;
    TestRegisterPrinterDriver("REC", cancel);
    EXPECT_EQ(PaperSetUp(owner, 1, 1), 0);
    EXPECT_NE(dmAlloc, 0);
}

/* A driver with only the old entry point: the instruction for the
   combination asked for, the driver's own dialog, then a device
   context without the Print dialog. */
TEST_F(PrintSetupTest, OldDriverIsToldWhatToChoose)
{
    const char* const head =
        "Your Printer Driver does not support Windows 3.0\n"
        "The program can't set the paper size and orientation.\n"
        "Please ensure proper settings in the dialog box\n"
        "presented after this message.\n";
    /* a size of the user's own is named in millimetres, from its
       tenths: 1016 x 1525 is 101.6 by 152.5 */
    struct Case { short orientation, paper, width, length; const char* select; };
    const Case cases[] = {
        { 1, 1,   0,    0,    "Select '8 1/2 by 11', and 'Portrait' orientation." },
        { 1, 5,   0,    0,    "Select '8 1/2 by 14', and 'Portrait' orientation." },
        { 2, 1,   0,    0,    "Select '8 1/2 by 11', and 'Landscape' orientation." },
        { 2, 5,   0,    0,    "Select '8 1/2 by 14', and 'Landscape' orientation." },
        { 1, 9,   0,    0,    "Select 'A4', and 'Portrait' orientation." },
        { 2, 9,   0,    0,    "Select 'A4', and 'Landscape' orientation." },
        { 1, 256, 1016, 1525, "Select a paper of 101.6 by 152.5 mm, and 'Portrait' orientation." },
        { 2, 256, 2000, 3000, "Select a paper of 200 by 300 mm, and 'Landscape' orientation." },
    };
    TestPrinterSetup s;
    s.extDeviceMode = false;
    SetDeviceEntry("Old One,OLD,COM1:");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.select);
        auto log = TestRegisterPrinterDriver("OLD", s);
        std::string title, text;
        TestAnswerMessageBox(IDOK, &title, &text);
        HDC dc = PaperSetUp(owner, c.orientation, c.paper, c.width, c.length);
        ASSERT_NE(dc, 0);
        EXPECT_EQ(title, "PRINTER");
        EXPECT_EQ(text, std::string(head) + c.select);
        ASSERT_EQ(Calls(*log, "DeviceMode").size(), 1u);
        EXPECT_EQ(Calls(*log, "DeviceMode")[0].text, "Old One");
        EXPECT_EQ(Calls(*log, "CreateDC").size(), 1u);
        EXPECT_TRUE(Calls(*log, "PrintDlg").empty());
        EXPECT_EQ(dmAlloc, 0);
        DeleteDC(dc);
    }
}

TEST_F(PrintSetupTest, DriverWithNeitherEntryPointIsRefused)
{
    TestPrinterSetup s;
    s.extDeviceMode = false;
    s.deviceMode = false;
    auto log = TestRegisterPrinterDriver("NONE", s);
    SetDeviceEntry("Ancient,NONE,LPT1:");
    std::string title, text;
    TestAnswerMessageBox(IDOK, &title, &text);
    EXPECT_EQ(PaperSetUp(owner, 1, 1), 0);
    EXPECT_EQ(title, "PRINTER");
    EXPECT_EQ(text, "Pre-Windows 2.x printer driver.\nThis program will not work for you. Sorry.");
    EXPECT_TRUE(Calls(*log, "CreateDC").empty());
}

/* The default printer: the user's win.ini first, then the queue that
   PRINTER names (when CUPS has it), then the PDF printer. (The CUPS
   default destination is the CUPS test's.) */
TEST_F(PrintSetupTest, DefaultPrinterOrder)
{
    RemoveWinIni();
    unsetenv("PRINTER");
    EXPECT_EQ(Profile(), "PDF file,PDF,labels.pdf");
    setenv("PRINTER", "no-such-queue", 1);
    EXPECT_EQ(Profile(), "PDF file,PDF,labels.pdf");
    SetDeviceEntry("Label Recorder,REC,LPT1:");
    EXPECT_EQ(Profile(), "Label Recorder,REC,LPT1:");
}

/* Other profile strings: the file's value, else the caller's default;
   a value longer than the buffer is cut short with its NUL. */
TEST_F(PrintSetupTest, ProfileStrings)
{
    std::filesystem::create_directories(WinIni().parent_path());
    {
        std::ofstream out(WinIni());
        out << "[Other]\nkey=elsewhere\n; note\n[WINDOWS]\n  Spooler = yes  \nLongOne=0123456789\n";
    }
    char buf[8] = {};
    EXPECT_EQ(GetProfileString("windows", "spooler", "no", buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "yes");
    EXPECT_EQ(GetProfileString("windows", "key", "dflt", buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "dflt");
    EXPECT_EQ(GetProfileString("windows", "longone", "", buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "0123456");
}

/* Global blocks: zero-filled, kept while locked, gone once freed. */
TEST_F(PrintSetupTest, GlobalMemory)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 68);
    ASSERT_NE(h, 0);
    auto p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int k = 0; k < 68; ++k)
        EXPECT_EQ(p[k], 0);
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_TRUE(GlobalUnlock(h));    /* still locked once */
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GlobalFree(h), 0);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0), 0);
}

/* Driver modules by name, with or without ".drv", in any case; their
   entry points by name. */
TEST_F(PrintSetupTest, DriverModules)
{
    TestPrinterSetup s;
    s.deviceMode = false;
    TestRegisterPrinterDriver("REC", s);
    HINSTANCE a = LoadLibrary("rec.DRV");
    HINSTANCE b = LoadLibrary("REC");
    ASSERT_GE(a, HINSTANCE_ERROR);
    EXPECT_EQ(a, b);
    EXPECT_NE(GetProcAddress(a, "EXTDEVICEMODE"), nullptr);
    EXPECT_EQ(GetProcAddress(a, "DEVICEMODE"), nullptr);
    FreeLibrary(a);
    FreeLibrary(b);
    EXPECT_EQ(GetProcAddress(a, "EXTDEVICEMODE"), nullptr);   /* no longer loaded */
    EXPECT_LT(LoadLibrary("NOSUCH.DRV"), HINSTANCE_ERROR);
    HINSTANCE pdf = LoadLibrary("PDF.DRV"), cups = LoadLibrary("cups.drv");
    EXPECT_GE(pdf, HINSTANCE_ERROR);
    EXPECT_GE(cups, HINSTANCE_ERROR);
    EXPECT_NE(GetProcAddress(pdf, "EXTDEVICEMODE"), nullptr);
    EXPECT_NE(GetProcAddress(cups, "EXTDEVICEMODE"), nullptr);
    FreeLibrary(pdf);
    FreeLibrary(cups);
}

/* A win.ini that is a FIFO is not waited on: it is taken as no
   win.ini at all, and the desktop's printer is the default. */
TEST_F(PrintSetupTest, AWinIniThatIsAFifoIsNotWaitedOn)
{
    SetDeviceEntry("Label Recorder,REC,LPT1:");
    std::string fromFile = Profile();
    EXPECT_EQ(fromFile, "Label Recorder,REC,LPT1:");
    RemoveWinIni();
    std::string desktop = Profile();
    ASSERT_EQ(mkfifo(WinIni().c_str(), 0644), 0);
    EXPECT_EQ(Profile(), desktop);
    char value[20] = {};
    EXPECT_EQ(GetProfileString("intl", "sLanguage", "enu", value, sizeof value), 3);
    EXPECT_STREQ(value, "enu");
    EXPECT_TRUE(std::filesystem::is_fifo(WinIni()));
    RemoveWinIni();
}

/* A device entry that names no printer to print on gives no job, and
   the reason is kept for the message that the sheet was not printed;
   a Print dialog the user cancels leaves no reason at all. */
TEST_F(PrintSetupTest, NoPrinterGivesTheReason)
{
    struct Case { const char* entry; const char* reason; };
    const Case cases[] = {
        { ",,,",                    "the default printer \",,,\" is not written as device,driver,port" },
        { "Rec,REC",                "the default printer \"Rec,REC\" is not written as device,driver,port" },
        { "Office,NOSUCHDRV,LPT1:", "the printer \"Office\" has no driver \"NOSUCHDRV\"" },
    };
    auto log = TestRegisterPrinterDriver("REC", TestPrinterSetup{});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry);
        SetDeviceEntry(c.entry);
        EXPECT_EQ(PaperSetUp(0, 1, 1), 0);
        EXPECT_STREQ(szPrintFailure, c.reason);
    }

    TestPrinterSetup cancelling;
    cancelling.confirmPrintDialog = false;
    log = TestRegisterPrinterDriver("REC", cancelling);
    SetDeviceEntry("Rec,REC,LPT1:");
    EXPECT_EQ(PaperSetUp(0, 1, 1), 0);
    EXPECT_STREQ(szPrintFailure, "");
    char why[100] = "stale";
    EXPECT_EQ(GetPrintFailure(why, sizeof why), 0);
    EXPECT_STREQ(why, "");
    TestUnregisterPrinterDriver("REC");
}
