/*-----------------------------------------------------------------
   names.cpp -- names compared without regard to case (ASCII only)
  -----------------------------------------------------------------*/
#include <cctype>

#include "names.h"

namespace layer
{
    bool SameName(LPCSTR a, LPCSTR b)
    {
        // A null name matches nothing, not even another null.
        if (!a || !b)
            return false;
        for (; *a && *b; ++a, ++b)
            if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
                return false;
        // At least one name has ended here, so a mere prefix fails: "dev" against "device"
        // compares 0 with 'i'.
        return *a == *b;
    }
}
