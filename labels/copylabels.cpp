/*-----------------------------------------------------------------
   copylabels.cpp -- "6. Copy a Label": the FROM list's reordering
                     (SortFromList) and the copy command 289

   The FROM list 287 holds the number of every filled label once, as
   decimal text, in numeric order: a number goes in at its numeric
   place (AddToFromList), never at its place in text order, where
   "10" would stand before "2"; SortFromList puts a list back into
   numeric order. The TO list 288 holds 1 .. n, entry i standing for
   position i.
  -----------------------------------------------------------------*/
#include "labels/editcmds.h"
#include "resources/ids.h"

#include "catalogue/catalogue.h"
#include "catalogue/program.h"
#include "labels/labelstore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

/* The text of entry i of a list into buf (cb bytes); the empty text
   when the entry is missing or would not fit. */
static int ListText(HWND hList, int i, char* buf, int cb)
{
    buf[0] = '\0';
    LRESULT len = SendMessage(hList, LB_GETTEXTLEN, (WPARAM)i, 0);
    if (len == LB_ERR || len < 0 || len >= cb)
        return 0;
    SendMessage(hList, LB_GETTEXT, (WPARAM)i, (LPARAM)buf);
    buf[cb - 1] = '\0';
    return (int)strlen(buf);
}

/* The list into numeric order: each entry, from the second on, is
   taken out and put back in front of the first entry before it that
   is greater, so equal numbers keep their order ("1, 12, 2, 10"
   gives "1, 2, 10, 12"). */
void SortFromList(HWND hDlg)
{
    HWND hFrom = GetDlgItem(hDlg, IDC_FROMLIST);
    char text[16], other[16];

    if (!hFrom)
        return;

    int c = (int)SendMessage(hFrom, LB_GETCOUNT, 0, 0);
    for (int i = 1; i < c; i++)
    {
        ListText(hFrom, i, text, sizeof text);
        int number = atoi(text);
        int at = i;
        while (at > 0 && ListText(hFrom, at - 1, other, sizeof other) >= 0 && atoi(other) > number)
            at--;
        if (at == i)
            continue;
        SendMessage(hFrom, LB_DELETESTRING, (WPARAM)i, 0);
        SendMessage(hFrom, LB_INSERTSTRING, (WPARAM)at, (LPARAM)text);
    }
}

/* A number goes into the FROM list at its numeric place (after the
   last entry that is not greater), whatever the sheet's size. */
void AddToFromList(HWND hDlg, int number)
{
    HWND hFrom = GetDlgItem(hDlg, IDC_FROMLIST);
    char text[16], other[16];

    if (!hFrom)
        return;
    snprintf(text, sizeof text, "%d", number);
    int c = (int)SendMessage(hFrom, LB_GETCOUNT, 0, 0);
    int at = c;
    while (at > 0 && ListText(hFrom, at - 1, other, sizeof other) >= 0 && atoi(other) > number)
        at--;
    SendMessage(hFrom, LB_INSERTSTRING, (WPARAM)at, (LPARAM)text);
}

/* Whether the FROM list already holds the number */
static BOOL FromListHolds(HWND hFrom, int number)
{
    char text[16];
    int  c = (int)SendMessage(hFrom, LB_GETCOUNT, 0, 0);

    for (int i = 0; i < c; i++)
        if (ListText(hFrom, i, text, sizeof text) > 0 && atoi(text) == number)
            return TRUE;
    return FALSE;
}

/* The source of a copy: the filled position of the selected FROM
   entry, -1 when there is none. */
static int CopySource(HWND hFrom, int n)
{
    char text[16];
    int sel = (int)SendMessage(hFrom, LB_GETCURSEL, 0, 0);
    if (sel == LB_ERR || ListText(hFrom, sel, text, sizeof text) == 0)
        return -1;
    int source = atoi(text) - 1;
    if (source < 0 || source >= n || !IsFilledLabel(source))
        return -1;
    return source;
}

BOOL CopyHasSource(HWND hDlg)
{
    HWND hFrom = GetDlgItem(hDlg, IDC_FROMLIST);
    return hFrom && GetDlgItem(hDlg, IDC_TOLIST) && CopySource(hFrom, NumPositions(LBindex)) >= 0;
}

/* Command 289, "OKAY, COPY LABELS". Without a FROM entry there is no
   source, and nothing at all is done. */
void CopyLabels(HWND hDlg)
{
    const int n   = NumPositions(LBindex);
    HWND hFrom    = GetDlgItem(hDlg, IDC_FROMLIST);
    HWND hTo      = GetDlgItem(hDlg, IDC_TOLIST);
    HWND hPos     = GetDlgItem(hDlg, IDC_POSITIONS);
    int  targets[MAXLABELS];
    int  nTargets;

    if (!hFrom || !hTo)
        return;

    /* the source: the selected FROM entry */
    int source = CopySource(hFrom, n);
    if (source < 0)
        return;
    POSindex = (short)SendMessage(hFrom, LB_GETCURSEL, 0, 0);

    /* the targets, in ascending order */
    nTargets = (int)SendMessage(hTo, LB_GETSELITEMS, (WPARAM)MAXLABELS, (LPARAM)targets);
    if (nTargets < 0)
        nTargets = 0;

    /* the source is never its own target */
    int kept = 0;
    for (int k = 0; k < nTargets; k++)
        if (targets[k] != source && targets[k] >= 0 && targets[k] < n)
            targets[kept++] = targets[k];
    nTargets = kept;

    /* each target becomes an exact copy: whole buffer, all counts */
    for (int k = 0; k < nTargets; k++)
        CopyLabel(source, targets[k]);

    /* the targets are filled labels now: those not listed yet join
       the FROM list */
    for (int k = 0; k < nTargets; k++)
        if (!FromListHolds(hFrom, targets[k] + 1))
            AddToFromList(hDlg, targets[k] + 1);

    /* numeric order on the larger sheets, copied or not */
    if (n > 9)
        SortFromList(hDlg);

    /* back to position 1, shown in the label area */
    SetFocus(hPos);
    SendMessage(hPos, LB_SETCURSEL, 0, 0);
    SendMessage(hDlg, WM_SHOWPOSITION, 0, 0);
}
