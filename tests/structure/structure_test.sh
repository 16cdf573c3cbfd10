#!/bin/sh
# structure_test.sh SOURCE
set -u
src="$1"
check="$src/scripts/check-includes"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
pass=0
fail=0
ok()  { pass=$((pass + 1)); echo "ok: $1"; }
bad() { fail=$((fail + 1)); echo "FAILED: $1"; }

if sh "$check" "$src" >"$tmp/out" 2>&1; then ok "the tree follows the folder rules"
else cat "$tmp/out"; bad "the tree follows the folder rules"; fi

# Each planted include must be caught, naming its file and line.
# FOLDER/FILE  INCLUDE  (the include is appended as the file's last line)
while read -r file include; do
    rm -rf "$tmp/tree" && mkdir "$tmp/tree"
    (cd "$src" && cp -r app editor labels print catalogue resources platform "$tmp/tree/")
    echo "#include $include" >> "$tmp/tree/$file"
    line=$(wc -l < "$tmp/tree/$file")
    if sh "$check" "$tmp/tree" >"$tmp/out" 2>&1; then
        bad "$file including $include is refused"
    elif grep -q "^$file:$line:" "$tmp/out"; then
        ok "$file including $include is refused"
    else
        cat "$tmp/out"; bad "$file including $include is refused at line $line"
    fi
done <<'PLANTED'
labels/labelstore.cpp "app/quenlo2s.h"
labels/labelstore.cpp "editor/editor.h"
print/printjob.cpp "editor/editor.h"
resources/menu.cpp "catalogue/catalogue.h"
catalogue/catalogue.cpp "labels/labelstore.h"
platform/qt/gdi.cpp "print/print.h"
editor/printbook.cpp "platform/qt/layer.h"
labels/labelstore.cpp <QString>
platform/kernel/kernel.cpp <QString>
platform/kernel/kernel_profile.cpp "layer.h"
platform/kernel/inifile.cpp "../qt/convert.h"
platform/kernel/kernel_module.cpp "platform/qt/layer.h"
platform/include/kernel.h "handles.h"
platform/qt/gdi.cpp "printer.h"
platform/kernel/kernel_module.cpp "../drivers/printer.h"
PLANTED

# A sheet is read from its record: outside the catalogue no part of the
# program names a sheet by its number or switches on the chosen sheet,
# and none reads the fifteen's table itself (SheetOf serves every sheet,
# those read from files too).
sheetrule() {   # TREE: prints each place that asks which sheet it is
    (cd "$1" && grep -rnE '\bIndx[A-Z0-9]+|switch[[:space:]]*\((LBindex|LabelChoice|layout)\)|\bSheets\[|:[[:space:]]*Sheets[[:space:]]*\)' \
        app editor labels print resources platform --include='*.cpp' --include='*.h')
}
if sheetrule "$src" >"$tmp/out"; then cat "$tmp/out"; bad "no sheet is asked for by its number outside the catalogue"
else ok "no sheet is asked for by its number outside the catalogue"; fi
while IFS='|' read -r file text; do
    rm -rf "$tmp/tree" && mkdir "$tmp/tree"
    (cd "$src" && cp -r app editor labels print catalogue resources platform "$tmp/tree/")
    echo "$text" >> "$tmp/tree/$file"
    line=$(wc -l < "$tmp/tree/$file")
    if sheetrule "$tmp/tree" | grep -q "^$file:$line:"; then ok "$file asking for a sheet is found"
    else bad "$file asking for a sheet is found at line $line"; fi
done <<'PLANTED'
app/samples.cpp|static bool Bonus(short i) { return i == IndxBONUS; }
print/printpage.cpp|static int Pick(short LabelChoice) { switch (LabelChoice) { default: return 0; } }
editor/labelarea.cpp|static int Pick() { switch (LBindex) { default: return 0; } }
labels/copylabels.cpp|static short Rows() { return Sheets[LBindex].grid.rows; }
app/quenlo2s.cpp|static int All() { int n = 0; for (const SHEET& s : Sheets) n += s.lines.count; return n; }
PLANTED

echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
