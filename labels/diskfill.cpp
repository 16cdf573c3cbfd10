/*-----------------------------------------------------------------
   diskfill.cpp -- a label filled from a disk: the volume on the first
                   line, the root folder's entries by name on the
                   lines after it, "N files, X KB free" on the last
                   upright line, and the volume again on the lines
                   that print turned

   The lines are the layout's line slots that its editor shows (a
   template's disabled slots are left out, so a hidden slot never
   takes an entry nobody sees), each within its own character limit,
   as typing keeps it.
  -----------------------------------------------------------------*/
#include "labels/diskfill.h"

#include "catalogue/catalogue.h"
#include "labels/editcmds.h"
#include "labels/labelstore.h"
#include "labels/sheeteditor.h"
#include "resources/ids.h"

#include <cstdio>
#include <cstring>

/* The one character of windows-1252 that says something was left out */
static const char Ellipsis = '\x85';

std::string TextAsAnsi(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();)
    {
        unsigned char c = (unsigned char)utf8[i];
        if (c < 0x80)
        {
            out += (c < 0x20 || c == 0x7F) ? '?' : (char)c;
            i++;
            continue;
        }
        size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        unsigned cp = n == 2 ? ((c & 0x1Fu) << 6) | ((unsigned char)(i + 1 < utf8.size() ? utf8[i + 1] : 0) & 0x3Fu) : 0;
        out += (n == 2 && cp >= 0xA0 && cp <= 0xFF) ? (char)cp : '?';
        i += n;
    }
    return out;
}

/* The last part of a path, without the slashes after it */
static std::string LastPart(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int ReadDiskFill(LPCSTR path, DISKFILL* disk, std::string* why)
{
    std::vector<std::string> lines;
    disk->names.clear();
    disk->summary = DISKSUMMARY();
    if (!DiskInfoListing(path, &lines, why, &disk->summary, &disk->names))
        return 0;

    disk->volume = disk->summary.label;
    if (disk->volume.empty())
    {
        FILESTAT st;
        std::string name = LastPart(path);
        /* an image stands for its disk by its name without the extension */
        if (_stat(path, &st) == 0 && st.mode != _S_IFDIR)
        {
            size_t dot = name.find_last_of('.');
            if (dot != std::string::npos && dot > 0)
                name.erase(dot);
        }
        disk->volume = TextAsAnsi(name);
    }
    return 1;
}

std::string ShortenMiddle(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    if (limit == 0)
        return std::string();
    size_t keep = limit - 1;
    size_t head = (keep + 1) / 2, tail = keep / 2;
    return text.substr(0, head) + Ellipsis + text.substr(text.size() - tail);
}

/* Whether the layout's editor shows line slot j: its template has the
   slot and does not keep it disabled. A layout whose template is not
   registered shows every slot it has. */
bool LineSlotShown(short layout, int j)
{
    const DLGTEMPLATEDEF* dlg = FindDialogResource(EditorTemplateName(layout));
    if (!dlg)
        return true;
    for (int r = 0; r < dlg->nruns; r++)
        for (int i = 0; i < dlg->runs[r].count; i++)
            if (dlg->runs[r].items[i].id == IDC_LINE(j))
                return (dlg->runs[r].items[i].style & WS_DISABLED) == 0;
    return false;
}

/* A line that prints turned in every label of the layout (the lines
   the record turns in every row). A label row printed upside
   down as a whole is read upright on its own strip, so its lines fill
   like every other label's. */
static bool TurnedLine(short layout, int j)
{
    for (short r = 0; r < SheetOf(layout).grid.rows; r++)
        if (!UpsideDown(layout, r, (short)j))
            return false;
    return true;
}

void DiskFillLines(short layout, const DISKFILL& disk, int index, int count, std::vector<std::string>* lines)
{
    const int L = SheetOf(layout).lines.count;
    lines->assign((size_t)L, std::string());

    std::vector<int> upright;
    for (int j = 0; j < L && j < MAXLINES; j++)
        if (LineSlotShown(layout, j))
        {
            if (TurnedLine(layout, j))
                (*lines)[(size_t)j] = ShortenMiddle(disk.volume, (size_t)LineCharLimit(layout, (short)j));
            else
                upright.push_back(j);
        }
    if (upright.empty())
        return;

    auto put = [&](int slot, const std::string& text) {
        int j = upright[(size_t)slot];
        (*lines)[(size_t)j] = ShortenMiddle(text, (size_t)LineCharLimit(layout, (short)j));
    };

    /* the first line: the volume, and "Disk i of N" that is never cut */
    std::string first = disk.volume;
    if (count > 1)
    {
        char of[40];
        snprintf(of, sizeof of, "Disk %d of %d", index, count);
        size_t limit = (size_t)LineCharLimit(layout, (short)upright[0]);
        size_t room = limit > strlen(of) + 1 ? limit - strlen(of) - 1 : 0;
        std::string volume = ShortenMiddle(disk.volume, room);
        first = volume.empty() ? of : volume + " " + of;
    }
    put(0, first);

    int slots = (int)upright.size();
    if (slots < 2)
        return;

    char last[80];
    if (disk.summary.knowsFree)
        snprintf(last, sizeof last, "%u files, %llu KB free", disk.summary.entries,
                 (unsigned long long)(disk.summary.freeBytes / 1024));
    else
        snprintf(last, sizeof last, "%u files", disk.summary.entries);
    put(slots - 1, last);

    /* the entries between them; when they do not all fit, the last
       place says how many are left out */
    int room = slots - 2;
    int n = (int)disk.names.size();
    int shown = n <= room ? n : room - 1;
    for (int i = 0; i < shown; i++)
        put(1 + i, disk.names[(size_t)i]);
    if (n > room && room > 0)
    {
        char more[40];
        snprintf(more, sizeof more, "and %d more", n - shown);
        put(1 + shown, more);
    }
}
