/*-----------------------------------------------------------------
   catalogue.cpp -- looking things up in the layout catalogue
  -----------------------------------------------------------------*/
#include "catalogue/catalogue.h"

#include <string>

/* The rest of the program counts on these bounds: printing works out
   five column and five row positions, the label store and the editor
   hold 15 positions and 15 lines, the sheet picture needs a row, and a
   set-list name must fit its 80-byte record of the master file. A table
   edit that breaks one of them stops the build here. */
static constexpr bool LimitsHold()
{
    for (int i = 0; i < NUMLAYOUTS; i++)
    {
        const int n = Nrows[i] * Ncols[i];
        if (Nrows[i] < 1 || Nrows[i] > 5 || Ncols[i] < 1 || Ncols[i] > 5)
            return false;
        if (n < 6 || n > 12)
            return false;
        if (NumFullSpaces[i] < 6 || NumFullSpaces[i] > 15)
            return false;
        if (NumLabels[i] < 1)
            return false;
        if (ExceptLine[i] >= NumFullSpaces[i] || TurnedFrom[i] >= NumFullSpaces[i]
            || TurnedRow[i] >= Nrows[i])
            return false;
        if (std::char_traits<char>::length(SetListName[i]) >= 80)
            return false;
    }
    return true;
}
static_assert(LimitsHold());

static bool IsLayout(int layout)
{
    return layout >= 0 && layout < NUMLAYOUTS;
}

short LayoutOfListPos(int pos)
{
    if (pos == IndxFUJI)
        return IndxBASF;
    return IsLayout(pos) ? static_cast<short>(pos) : -1;
}

short NumPositions(short layout)
{
    return IsLayout(layout) ? static_cast<short>(Nrows[layout] * Ncols[layout]) : 0;
}

float LineWidthLimit(short layout, short line)
{
    if (!IsLayout(layout))
        return 0.0f;
    if (ExceptLine[layout] >= 0 && line == ExceptLine[layout])
        return ExceptLimit[layout];
    return LineLimit[layout];
}

bool UpsideDown(short layout, short row, short line)
{
    if (!IsLayout(layout))
        return false;
    if (TurnedRow[layout] >= 0 && row == TurnedRow[layout])
        return true;
    return TurnedFrom[layout] >= 0 && line >= TurnedFrom[layout];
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
