/*-----------------------------------------------------------------
   names.h -- names compared as the layer compares them: module,
              class, resource and profile names
  -----------------------------------------------------------------*/
#pragma once

#include "wintypes.h"

namespace layer
{
    bool SameName(LPCSTR a, LPCSTR b);     /* without regard to case */
}
