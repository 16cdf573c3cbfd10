/*-----------------------------------------------------------------
   catalogue.cpp -- looking things up in the sheet catalogue
  -----------------------------------------------------------------*/
#include "catalogue/catalogue.h"

#include <string>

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

static bool IsLayout(int layout)
{
    return layout >= 0 && layout < NUMLAYOUTS;
}

short LayoutOfListPos(int pos)
{
    if (IsLayout(pos))
        return static_cast<short>(pos);
    /* after the sheets' own names, the part numbers listed as brands */
    int p = NUMLAYOUTS;
    for (short k = 0; k < NUMLAYOUTS; k++)
        if (Sheets[k].also[0] && p++ == pos)
            return k;
    return -1;
}

short NumPositions(short layout)
{
    return IsLayout(layout) ? static_cast<short>(Sheets[layout].grid.rows * Sheets[layout].grid.columns) : 0;
}

/* The run the line belongs to, or none */
static const SHEETLINERUN* RunOf(short layout, short line)
{
    for (const SHEETLINERUN& r : Sheets[layout].lines.runs)
        if (r.first >= 0 && line >= r.first && line <= r.last)
            return &r;
    return nullptr;
}

float LineWidthLimit(short layout, short line)
{
    if (!IsLayout(layout))
        return 0.0f;
    const SHEETLINERUN* r = RunOf(layout, line);
    return r && r->width > 0.0f ? r->width : Sheets[layout].lines.width;
}

short LineCharLimit(short layout, short line)
{
    if (!IsLayout(layout))
        return 0;
    const SHEETLINERUN* r = RunOf(layout, line);
    return r ? r->limit : Sheets[layout].lines.limit;
}

bool LineKeepsPlainFont(short layout, short line)
{
    if (!IsLayout(layout))
        return false;
    const SHEETLINERUN* r = RunOf(layout, line);
    return r && r->plainFont;
}

bool UpsideDown(short layout, short row, short line)
{
    if (!IsLayout(layout))
        return false;
    const SHEETTURN& t = Sheets[layout].turn;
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
