/*-----------------------------------------------------------------
   pdfwords.h -- where each word of a PDF landed, as poppler's
                 pdftotext -bbox-layout reports it
  -----------------------------------------------------------------*/
#pragma once

#include <map>
#include <regex>
#include <string>

#include "common/testfiles.h"

struct Box { double xMin, yMin, xMax, yMax; };

/* Where a printed line's box puts its reference point, in device units
   of `unit` points: its top-left corner when upright, its bottom-right
   corner when turned half a turn. */
struct Point2 { double x, y; };
inline Point2 ReferencePoint(const Box& b, double unit, bool turned)
{
    return turned ? Point2{ b.xMax / unit, b.yMax / unit } : Point2{ b.xMin / unit, b.yMin / unit };
}

/* Every word of the PDF with its box, in points from the paper's
   top-left corner. */
inline std::multimap<std::string, Box> Words(const std::string& pdf)
{
    std::multimap<std::string, Box> out;
    std::string html = Shell("pdftotext -bbox-layout '" + pdf + "' -");
    std::regex word("<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.-]+)\" yMax=\"([0-9.-]+)\">([^<]*)</word>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
    {
        const std::smatch& m = *it;
        out.emplace(m[5].str(), Box{ std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]) });
    }
    return out;
}
