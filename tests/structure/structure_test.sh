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

echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
