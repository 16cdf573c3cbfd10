/*-----------------------------------------------------------------
   catalogue.cpp -- looking things up in the sheet catalogue
  -----------------------------------------------------------------*/
#include "catalogue/catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <strings.h>

/* The rest of the program counts on these bounds: the label store
   and the editor hold 15 positions and 15 lines, the editor's strips
   are twelve, the sheet picture needs a row, a run names lines of the
   label, a turned row or line is one of the sheet's, and a set-list
   name must fit its 80-byte record of the master file. A record that
   breaks one of them stops the build here. */
static constexpr bool LimitsHold()
{
    int also = 0;
    for (const SHEET& s : Sheets)
    {
        const int n = s.grid.rows * s.grid.columns;
        if (s.grid.rows < 1 || s.grid.rows > MAXSHEETROWS || s.grid.columns < 1 || s.grid.columns > MAXSHEETCOLUMNS)
            return false;
        if (n < 1 || n > 12)
            return false;
        if (s.lines.count < 1 || s.lines.count > MAXSHEETLINES)
            return false;
        if (s.two.rows < 1)
            return false;
        for (const SHEETLINERUN& r : s.lines.runs)
            if (r.first >= 0 && (r.last < r.first || r.last >= s.lines.count || r.limit < 1 || r.limit > 42))
                return false;
        if (s.lines.limit < 1 || s.lines.limit > 42)
            return false;
        if (s.turn.from >= s.lines.count || s.turn.row >= s.grid.rows)
            return false;
        if (std::char_traits<char>::length(s.setList) >= 80
            || std::char_traits<char>::length(s.code) != 2)
            return false;
        if (s.also[0])
            also++;
    }
    return NUMLAYOUTS + also == NUMBRANDS;
}
static_assert(LimitsHold());

static std::deque<OWNEDSHEET> Added;   /* a deque: a record never moves */

short NumSheets(void)
{
    return static_cast<short>(NUMLAYOUTS + Added.size());
}

bool IsSheet(short layout)
{
    return layout >= 0 && layout < NumSheets();
}

const SHEET& SheetOf(short layout)
{
    return layout < NUMLAYOUTS ? Sheets[layout] : Added[static_cast<size_t>(layout - NUMLAYOUTS)].sheet;
}

short AddSheet(const SHEET& sheet)
{
    OWNEDSHEET& a = Added.emplace_back();
    a.code = sheet.code ? sheet.code : "";
    a.name = sheet.name ? sheet.name : "";
    a.also = sheet.also ? sheet.also : "";
    a.setList = sheet.setList ? sheet.setList : "";
    a.sheet = sheet;
    a.Record();
    return static_cast<short>(NumSheets() - 1);
}

void ForgetAddedSheets(void)
{
    Added.clear();
}

short NumBrands(void)
{
    return static_cast<short>(NUMBRANDS + Added.size());
}

const char* BrandName(int pos)
{
    short k = LayoutOfListPos(pos);
    if (k < 0)
        return nullptr;
    return pos >= NUMLAYOUTS && pos < NUMBRANDS ? Sheets[k].also : SheetOf(k).name;
}

short LayoutOfListPos(int pos)
{
    if (pos >= 0 && pos < NUMLAYOUTS)
        return static_cast<short>(pos);
    /* after the fifteen's names, their part numbers listed as brands */
    int p = NUMLAYOUTS;
    for (short k = 0; k < NUMLAYOUTS; k++)
        if (Sheets[k].also[0] && p++ == pos)
            return k;
    /* then the sheets read from files */
    if (pos >= NUMBRANDS && pos < NumBrands())
        return static_cast<short>(NUMLAYOUTS + pos - NUMBRANDS);
    return -1;
}

/* Whether the comma-separated list holds name, blanks around each
   entry left out, in any case */
static bool ListHolds(const char* list, const char* name)
{
    const size_t n = strlen(name);
    for (const char* p = list; *p;)
    {
        while (*p == ' ' || *p == ',')
            p++;
        const char* e = p;
        while (*e && *e != ',')
            e++;
        const char* t = e;
        while (t > p && t[-1] == ' ')
            t--;
        if (t > p && static_cast<size_t>(t - p) == n && strncasecmp(p, name, n) == 0)
            return true;
        p = e;
    }
    return false;
}

short FindSheet(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return -1;
    for (short k = 0; k < NumSheets(); k++)
        if (strcasecmp(name, SheetOf(k).name) == 0)
            return k;
    for (short k = 0; k < NumSheets(); k++)
        if (ListHolds(SheetOf(k).also, name))
            return k;
    for (short k = 0; k < NumSheets(); k++)
        if (strcasecmp(name, SheetOf(k).code) == 0)
            return k;
    return -1;
}

short NumPositions(short layout)
{
    return IsSheet(layout) ? static_cast<short>(SheetOf(layout).grid.rows * SheetOf(layout).grid.columns) : 0;
}

SHEETLINEPLACE PlaceFormLine(const SHEET& sheet, short r, short c, short line)
{
    /* the label's corner, then its writing areas: the upright one from
       the margin to the fold beside the strip, the strip's from its
       own edge to the margin at the label's edge */
    const SHEETFORM& f = sheet.form;
    const double x0 = f.left + c * f.across;
    const double y0 = f.top + r * f.down;
    const double m = f.margin;
    const double h = f.labelHeight;
    const double strip = f.strip == STRIP_NONE ? 0.0 : f.stripDepth;
    const double fold = f.strip == STRIP_NONE ? 0.0 : STRIP_FOLD;

    double uprightTop = m, uprightBottom = h - m;
    double stripTop = 0.0, stripBottom = 0.0;
    if (f.strip == STRIP_BOTTOM)
    {
        uprightBottom = h - strip - fold;
        stripTop = h - strip;
        stripBottom = h - m;
    }
    else if (f.strip == STRIP_TOP)
    {
        uprightTop = strip + fold;
        stripTop = m;
        stripBottom = strip;
    }

    /* the line's place among the upright or among the turned lines */
    const bool turned = line >= 0 && line < 16 && (f.turned >> line & 1u);
    int index = 0, count = 0;
    for (short l = 0; l < sheet.lines.count; l++)
    {
        const bool t = (f.turned >> l & 1u) != 0;
        if (t != turned)
            continue;
        if (l < line)
            index++;
        count++;
    }
    if (count == 0)
        count = 1;

    SHEETLINEPLACE p;
    const double top = turned ? stripTop : uprightTop;
    const double bottom = turned ? stripBottom : uprightBottom;
    p.pitch = (bottom - top) / count;
    p.bottom = y0 + top + (index + 1) * p.pitch;
    p.left = x0 + m;
    p.width = f.labelWidth - 2.0 * m;
    p.turned = turned;
    return p;
}

short FormCharLimit(const SHEETLINEPLACE& place)
{
    if (!(place.pitch > 0.0) || !(place.width > 0.0))
        return 1;
    const double n = std::floor(place.width / (0.3 * place.pitch) + 1e-9);
    return static_cast<short>(std::clamp(n, 1.0, 42.0));
}

/* The run the line belongs to, or none */
static const SHEETLINERUN* RunOf(short layout, short line)
{
    for (const SHEETLINERUN& r : SheetOf(layout).lines.runs)
        if (r.first >= 0 && line >= r.first && line <= r.last)
            return &r;
    return nullptr;
}

float LineWidthLimit(short layout, short line)
{
    if (!IsSheet(layout) || SheetOf(layout).byLength)
        return 0.0f;
    const SHEETLINERUN* r = RunOf(layout, line);
    return r && r->width > 0.0f ? r->width : Sheets[layout].lines.width;
}

short LineCharLimit(short layout, short line)
{
    if (!IsSheet(layout))
        return 0;
    const SHEET& s = SheetOf(layout);
    if (s.byLength)
        return FormCharLimit(PlaceFormLine(s, 0, 0, line));
    const SHEETLINERUN* r = RunOf(layout, line);
    return r ? r->limit : s.lines.limit;
}

bool LineKeepsPlainFont(short layout, short line)
{
    if (!IsSheet(layout))
        return false;
    const SHEETLINERUN* r = RunOf(layout, line);
    return r && r->plainFont;
}

bool UpsideDown(short layout, short row, short line)
{
    if (!IsSheet(layout))
        return false;
    const SHEET& s = SheetOf(layout);
    if (s.byLength)
        return line >= 0 && line < 16 && (s.form.turned >> line & 1u) != 0;
    const SHEETTURN& t = s.turn;
    if (t.row >= 0 && row == t.row)
        return true;
    return t.from >= 0 && line >= t.from;
}

/* A float holds 24 significant bits and a 16-bit integer 16, so their
   product needs at most 40 of the 53 bits of a double: it is exact, and
   so is adding a 16-bit whole number to it. */
int TruncMul(int k, float f)
{
    return static_cast<int>(static_cast<double>(k) * static_cast<double>(f));
}

int TruncMulAdd(int k, float f, int add)
{
    return static_cast<int>(static_cast<double>(k) * static_cast<double>(f)
                            + static_cast<double>(add));
}
