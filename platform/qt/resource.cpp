/*-----------------------------------------------------------------
   resource.cpp -- the registry of the program's resources: menus,
                   accelerator tables and dialog templates, found by
                   name without regard to case
  -----------------------------------------------------------------*/
#include <cctype>
#include <vector>

#include "layer.h"

namespace layer
{
    /* Function-local tables: registrars run during static
       initialisation, in no fixed order. */
    template <class T>
    static std::vector<const T*>& Registry()
    {
        static std::vector<const T*> r;
        return r;
    }

    template <class T>
    static const T* Find(LPCSTR name)
    {
        for (const T* t : Registry<T>())
            if (SameName(t->name, name))
                return t;
        return nullptr;
    }

    std::vector<const DLGTEMPLATEDEF*> MaximisedDialogResources()
    {
        std::vector<const DLGTEMPLATEDEF*> out;
        for (const DLGTEMPLATEDEF* t : Registry<DLGTEMPLATEDEF>())
            if (t->style & WS_MAXIMIZE)
                out.push_back(t);
        return out;
    }
}

using namespace layer;

void RegisterMenuResource(const MENURESOURCE* m)     { Registry<MENURESOURCE>().push_back(m); }
void RegisterAccelResource(const ACCELRESOURCE* a)   { Registry<ACCELRESOURCE>().push_back(a); }
void RegisterDialogResource(const DLGTEMPLATEDEF* d) { Registry<DLGTEMPLATEDEF>().push_back(d); }

const MENURESOURCE*   FindMenuResource(LPCSTR name)   { return Find<MENURESOURCE>(name); }
const ACCELRESOURCE*  FindAccelResource(LPCSTR name)  { return Find<ACCELRESOURCE>(name); }
const DLGTEMPLATEDEF* FindDialogResource(LPCSTR name) { return Find<DLGTEMPLATEDEF>(name); }
