/*-----------------------------------------------------------------
   sheeteditor.h -- the editor template of each sheet, by its number

   The fifteen's editors are written down under their codes; a sheet
   read from a sheet file gets one made from its record. Whatever
   opens a sheet's editor or looks into its template asks here.
  -----------------------------------------------------------------*/
#pragma once

/* The name the layout's editor template is registered under: the
   fifteen's codes ("QC" .. "BO"), for a sheet given by its lengths
   the name of the template made from its record (made the first time
   it is asked for, then kept). */
const char* EditorTemplateName(short layout);
