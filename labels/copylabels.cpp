/*-----------------------------------------------------------------
   copylabels.cpp -- "6. Copy a Label": the FROM list's reordering
                     (SortFromList) and the copy command 289

   The FROM list 287 holds the number of every filled label once, as
   decimal text. It is a sorted list, so "10" goes before "2"; on the
   sheets of more than 9 positions SortFromList moves the two-digit
   numbers behind the one-digit ones. The TO list 288 holds 1 .. n,
   entry i standing for position i.
  -----------------------------------------------------------------*/
#include "labels/editcmds.h"

#include "catalogue/catalogue.h"
#include "catalogue/program.h"
#include "labels/labelstore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#define IDC_POSLIST   201
#define IDC_FROMLIST  287
#define IDC_TOLIST    288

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

/* One pass over the list: every two-digit entry is taken out and put
   back at the index the last entry had when the pass began. The list
   is one shorter after the deletion, so that index is the end; i
   stays where it is, because the next entry has moved up into it.
   The pass meets the two-digit entries in list order and appends
   them in that order, which gives numeric order from text order
   ("1", "10", "11", "12", "2" ... "9") but keeps "12" before "10"
   when it met them so ("1, 12, 2, 10" gives "1, 2, 12, 10"). */
void SortFromList(HWND hDlg)
{
    HWND hFrom = GetDlgItem(hDlg, IDC_FROMLIST);
    char text[16];

    if (!hFrom)
        return;

    int c    = (int)SendMessage(hFrom, LB_GETCOUNT, 0, 0);
    int last = c - 1;
    int i    = 0;

    while (i < c)
    {
        if (ListText(hFrom, i, text, sizeof text) == 2)
        {
            SendMessage(hFrom, LB_DELETESTRING, (WPARAM)i, 0);
            SendMessage(hFrom, LB_INSERTSTRING, (WPARAM)last, (LPARAM)text);
            c--;
        }
        else
            i++;
    }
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
    return hFrom && GetDlgItem(hDlg, IDC_TOLIST) && CopySource(hFrom, Nrows[LBindex] * Ncols[LBindex]) >= 0;
}

/* Command 289, "OKAY, COPY LABELS". Without a FROM entry there is no
   source, and nothing at all is done. */
void CopyLabels(HWND hDlg)
{
    const int n   = Nrows[LBindex] * Ncols[LBindex];
    HWND hFrom    = GetDlgItem(hDlg, IDC_FROMLIST);
    HWND hTo      = GetDlgItem(hDlg, IDC_TOLIST);
    HWND hPos     = GetDlgItem(hDlg, IDC_POSLIST);
    char text[16];
    int  targets[MAXLABELS];
    int  nTargets;

    if (!hFrom || !hTo)
        return;

    /* 1. the source: the selected FROM entry */
    int source = CopySource(hFrom, n);
    if (source < 0)
        return;
    POSindex = (short)SendMessage(hFrom, LB_GETCURSEL, 0, 0);

    /* 2. the targets, in ascending order */
    nTargets = (int)SendMessage(hTo, LB_GETSELITEMS, (WPARAM)MAXLABELS, (LPARAM)targets);
    if (nTargets < 0)
        nTargets = 0;

    /* 3. the source is never its own target */
    int kept = 0;
    for (int k = 0; k < nTargets; k++)
        if (targets[k] != source && targets[k] >= 0 && targets[k] < n)
            targets[kept++] = targets[k];
    nTargets = kept;

    /* 4. each target becomes an exact copy: whole buffer, all counts */
    for (int k = 0; k < nTargets; k++)
        CopyLabel(source, targets[k]);

    /* 5. the numbers of targets that are not listed yet */
    for (int k = 0; k < nTargets; k++)
        if (!FromListHolds(hFrom, targets[k] + 1))
        {
            snprintf(text, sizeof text, "%d", targets[k] + 1);
            SendMessage(hFrom, LB_ADDSTRING, 0, (LPARAM)text);
        }

    /* 6. numeric order on the larger sheets, copied or not */
    if (n > 9)
        SortFromList(hDlg);

    /* 7. back to position 1 */
    SetFocus(hPos);
    SendMessage(hPos, LB_SETCURSEL, 0, 0);
    SendMessage(hDlg, WM_SHOWPOSITION, 0, 0);
}
