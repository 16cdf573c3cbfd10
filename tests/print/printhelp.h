/*-----------------------------------------------------------------
   printhelp.h -- what the print tests share: the profile's device
                  entry, an owner window for the job, filled sheets,
                  reading the recording driver's log, and a fixture
                  for real jobs through the PDF printer
  -----------------------------------------------------------------*/
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "labels/labelstore.h"
#include "print/print.h"
#include "testsupport.h"

namespace printhelp
{
    inline std::filesystem::path WinIni()
    {
        return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "quenlo" / "win.ini";
    }

    /* The user's win.ini with this [windows] device= entry. */
    inline void SetDeviceEntry(const std::string& entry)
    {
        std::filesystem::create_directories(WinIni().parent_path());
        std::ofstream out(WinIni());
        out << "; the default printer\n[windows]\ndevice=" << entry << "\n";
    }

    /* The default printer's device entry, as the program reads it */
    inline std::string Profile()
    {
        char buf[80] = {};
        GetProfileString("windows", "device", ",,,", buf, sizeof buf);
        return buf;
    }

    inline void RemoveWinIni()
    {
        std::error_code ec;
        std::filesystem::remove(WinIni(), ec);
    }

    /* Stores settings of the PDF printer writing to pdf, as its driver
       keeps them (DM_UPDATE); the fields of `in` that dmFields names
       are merged into the driver's own. */
    inline bool StorePdfSettings(const std::string& pdf, DEVMODE in, DEVMODE* out = nullptr)
    {
        HINSTANCE drv = LoadLibrary("PDF.DRV");
        if (drv < HINSTANCE_ERROR)
            return false;
        auto extDeviceMode = reinterpret_cast<EXTDEVMODEPROC>(GetProcAddress(drv, "EXTDEVICEMODE"));
        DEVMODE result{};
        in.dmSize = sizeof in;
        char device[] = "PDF file";
        std::vector<char> port(pdf.begin(), pdf.end());
        port.push_back(0);
        bool ok = extDeviceMode
               && extDeviceMode(0, drv, &result, device, port.data(), &in, nullptr, DM_UPDATE | DM_MODIFY | DM_COPY) == IDOK;
        FreeLibrary(drv);
        if (out)
            *out = result;
        return ok;
    }

    /* A window that owns the job as the editor does; it counts the
       close requests that reach it. */
    inline int closeRequests = 0;

    inline LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_CLOSE)
        {
            ++closeRequests;
            return 0;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }

    inline HWND MakeOwner()
    {
        static bool registered = false;
        if (!registered)
        {
            WNDCLASS wc{};
            wc.lpfnWndProc = OwnerProc;
            wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
            wc.lpszClassName = "PrintTestOwner";
            registered = RegisterClass(&wc) != 0;
        }
        closeRequests = 0;
        HWND hwnd = CreateWindow("PrintTestOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 0, 0, 300, 200, 0, 0, 0, nullptr);
        TestPump();
        return hwnd;
    }

    /* A store for the layout with every position filled by
       line(position, line), or left empty where that gives null. */
    template <typename F>
    inline void FillSheet(short layout, F line)
    {
        int n = NumPositions(layout), L = SheetOf(layout).lines.count;
        AllocLabelStore(n, L);
        for (int p = 0; p < n; ++p)
        {
            std::vector<std::string> texts(L);
            std::vector<const char*> ptrs(L);
            bool any = false;
            for (int l = 0; l < L; ++l)
            {
                const char* t = line(p, l);
                if (t)
                    any = true;
                texts[l] = std::string(t ? t : "");
                ptrs[l] = texts[l].c_str();
            }
            if (any)
                StoreLabelLines(p, ptrs.data());
        }
    }

    inline std::vector<TestPrinterCall> Calls(const std::vector<TestPrinterCall>& log, const std::string& what)
    {
        std::vector<TestPrinterCall> out;
        for (const auto& c : log)
            if (c.what == what)
                out.push_back(c);
        return out;
    }

    /* The escapes in order, as their numbers. */
    inline std::vector<int> Escapes(const std::vector<TestPrinterCall>& log)
    {
        std::vector<int> out;
        for (const auto& c : log)
            if (c.what == "Escape")
                out.push_back(c.a);
        return out;
    }

    inline int ResultOf(const std::vector<TestPrinterCall>& log, int escape)
    {
        for (const auto& c : log)
            if (c.what == "Escape" && c.a == escape)
                return c.b;
        return 0;
    }

    /* The printer font list with one family of this name. */
    inline void OneFont(const char* name)
    {
        for (int k = 0; k < NumOfFonts; ++k)
            delete LogFontPtr[k];
        NumOfFonts = 0;
        face = 0;
        LOGFONT* lf = new LOGFONT{};
        std::strncpy(lf->lfFaceName, name, LF_FACESIZE - 1);
        lf->lfWeight = FW_NORMAL;
        LogFontPtr[NumOfFonts++] = lf;
    }

    inline void NoFonts()
    {
        for (int k = 0; k < NumOfFonts; ++k)
            delete LogFontPtr[k];
        NumOfFonts = 0;
        face = 0;
    }

    /* ---- real jobs through the PDF printer ------------------------ */

    /* The PDF printer at 300 units per inch. It has no unprintable
       margin, so device units are the paper's own: a unit is 72/300
       of a point. */
    constexpr int PdfDpi = 300;
    constexpr double PdfUnit = 72.0 / PdfDpi;   /* points per device unit */

    /* The default printer is the PDF printer writing sheet.pdf in the
       working directory, at 300 per inch on Letter, portrait, as its
       driver stores its settings; the printer font list holds DejaVu
       Sans; a window owns the job as the editor does. */
    struct PdfPrinterTest : ::testing::Test
    {
        HWND owner = 0;
        std::string pdf;
        DEVMODE stored{};    /* the settings as the driver kept them */

        void SetUp() override
        {
            pdf = (std::filesystem::current_path() / "sheet.pdf").string();
            SetDeviceEntry("PDF file,PDF," + pdf);
            DEVMODE in{};
            in.dmFields = DM_PRINTQUALITY | DM_PAPERSIZE | DM_ORIENTATION;
            in.dmPrintQuality = PdfDpi;
            in.dmPaperSize = DMPAPER_LETTER;
            in.dmOrientation = DMORIENT_PORTRAIT;
            ASSERT_TRUE(StorePdfSettings(pdf, in, &stored));
            OneFont("DejaVu Sans");
            owner = MakeOwner();
        }

        void TearDown() override
        {
            DestroyWindow(owner);
            ReleaseLabelStore();
            RemoveWinIni();
            TestPump();
        }

        /* The text of line l of the label in row r, column c: it names
           its place ("r1c2l3"), line 2 followed by tail. */
        static std::string LineName(int r, int c, int l, const std::string& tail = {})
        {
            return std::string("r").append(std::to_string(r)).append("c").append(std::to_string(c)).append("l").append(std::to_string(l)).append(l == 2 ? tail : "");
        }

        /* The layout's whole sheet, every line named by LineName; no
           PDF is left from before. */
        void FillNamedSheet(short k, const std::string& tail = {})
        {
            std::filesystem::remove(pdf);
            FillSheet(k, [&](int p, int l) -> const char* {
                static std::string text;
                text = LineName(p / SheetOf(k).grid.columns, p % SheetOf(k).grid.columns, l, tail);
                return text.c_str();
            });
        }
    };
}
