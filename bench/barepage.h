/*-----------------------------------------------------------------
   barepage.h -- the floor of printing: a recorded page of lines
                 drawn on a bare QPrinter page, the plain Qt way

   Shared by the in-process print bench and the bare program that
   prints the same page as a process of its own. A page is kept in a
   small text file: a first line "legal landscape" (0 or 1 each),
   then one line per printed line,
       x y height weight italic escapement<TAB>face<TAB>text
  -----------------------------------------------------------------*/
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

struct BareLine
{
    int         x = 0, y = 0;
    int         height = 0, weight = 0, italic = 0, escapement = 0;
    std::string face, text;
};

struct BarePageLines
{
    bool                  legal = false, landscape = false;
    std::vector<BareLine> lines;
};

inline bool SaveBarePage(const std::string& path, const BarePageLines& page)
{
    std::ofstream out(path);
    out << page.legal << ' ' << page.landscape << '\n';
    for (const BareLine& l : page.lines)
        out << l.x << ' ' << l.y << ' ' << l.height << ' ' << l.weight << ' ' << l.italic << ' ' << l.escapement
            << '\t' << l.face << '\t' << l.text << '\n';
    return static_cast<bool>(out);
}

inline bool LoadBarePage(const std::string& path, BarePageLines* page)
{
    std::ifstream in(path);
    std::string row;
    if (!std::getline(in, row) || !(std::istringstream(row) >> page->legal >> page->landscape))
        return false;
    page->lines.clear();
    while (std::getline(in, row))
    {
        size_t a = row.find('\t'), b = a == std::string::npos ? a : row.find('\t', a + 1);
        if (b == std::string::npos)
            return false;
        BareLine l;
        if (!(std::istringstream(row.substr(0, a)) >> l.x >> l.y >> l.height >> l.weight >> l.italic >> l.escapement))
            return false;
        l.face = row.substr(a + 1, b - a - 1);
        l.text = row.substr(b + 1);
        page->lines.push_back(std::move(l));
    }
    return true;
}

/* Each line at its place, in the same face, weight and slant, at the
   whole pixel size nearest its cell height, turned about its place
   where the job turns it. */
inline void DrawBarePage(const BarePageLines& page, const std::string& pdf)
{
    QPrinter printer(QPrinterInfo(), QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageSize(page.legal ? QPageSize(QPageSize::Legal) : QPageSize(QPageSize::Letter));
    printer.setPageOrientation(page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    printer.setFullPage(true);
    QPainter painter(&printer);
    std::map<std::tuple<std::string, int, int, int>, std::pair<QFont, double>> fonts;
    double cellPerEm = 0;
    for (const BareLine& l : page.lines)
    {
        auto key = std::make_tuple(l.face, l.height, l.weight, l.italic);
        auto it = fonts.find(key);
        if (it == fonts.end())
        {
            QFont f(QString::fromStdString(l.face));
            f.setWeight(l.weight >= 700 ? QFont::Bold : QFont::Normal);
            f.setItalic(l.italic != 0);
            f.setKerning(false);
            if (cellPerEm == 0)
            {
                QFont big = f;
                big.setPixelSize(4096);
                QFontMetricsF fm(big);
                cellPerEm = (fm.ascent() + fm.descent()) / 4096.0;
            }
            f.setPixelSize(std::max(1, static_cast<int>(std::lround(l.height / cellPerEm))));
            it = fonts.emplace(key, std::make_pair(f, QFontMetricsF(f).ascent())).first;
        }
        painter.setFont(it->second.first);
        painter.save();
        painter.translate(l.x, l.y);
        if (l.escapement)
            painter.rotate(-l.escapement / 10.0);
        painter.drawText(QPointF(0, it->second.second),
                         QString::fromLatin1(l.text.data(), static_cast<int>(l.text.size())));
        painter.restore();
    }
    painter.end();
}
