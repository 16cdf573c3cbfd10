/*-----------------------------------------------------------------
   fillsheet.h -- a full sheet in the label store for the benchmarks:
                  every line of every position, its text from `text`
  -----------------------------------------------------------------*/
#pragma once

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "labels/labelstore.h"

inline void FillSheet(short k, std::string (*text)(int position, int line))
{
    int n = NumPositions(k), L = NumFullSpaces[k];
    AllocLabelStore(n, L);
    std::vector<std::string> lines(L);
    std::vector<const char*> ptrs(L);
    for (int p = 0; p < n; ++p)
    {
        for (int j = 0; j < L; ++j)
        {
            lines[j] = text(p, j);
            ptrs[j] = lines[j].c_str();
        }
        StoreLabelLines(p, ptrs.data());
    }
}
