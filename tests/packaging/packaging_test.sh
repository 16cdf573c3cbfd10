#!/bin/bash
# The packaging as a desktop and a packager meet it.
#
#   packaging_test.sh SOURCE BUILD PROGRAM
set -u
src="$1"
build="$2"
program="$3"
tmp="$(mktemp -d)"
xvfb=""
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    # the build's own install record, put back as it was
    for f in install_manifest.txt install_dirs.txt; do
        rm -f "$build/$f"
        [ -f "$tmp/saved-$f" ] && mv "$tmp/saved-$f" "$build/$f"
    done
    rm -rf "$tmp"
}
trap cleanup EXIT

. "$src/tests/common/shelltest.sh"

desktop="$src/packaging/org.quenlo.Quenlo.desktop"
metainfo="$src/packaging/org.quenlo.Quenlo.metainfo.xml"

# ---- the metadata validates, with nothing to say -----------------
silent() { local out; out="$("$@" 2>&1)" && [ -z "$out" ] || { echo "$out"; return 1; }; }
check "desktop-file-validate passes the desktop entry" silent desktop-file-validate "$desktop"
check "appstreamcli passes the metainfo" appstreamcli validate --no-net "$metainfo"
check "the metainfo names the licence" grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo"

# ---- the window's class is the desktop entry's StartupWMClass ----
wmclass="$(sed -n 's/^StartupWMClass=//p' "$desktop")"
check "the desktop entry names a StartupWMClass" test -n "$wmclass"

up=""
start_xvfb 230 299 1024x768 && up=1
check "Xvfb answers on $display" test -n "$up"

mkdir -p "$tmp/home" "$tmp/run"
(cd "$tmp/run" && exec env HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" \
    XDG_DATA_HOME="$tmp/home/.local/share" "$program") >"$tmp/program.log" 2>&1 &
app=$!
win=""
for i in $(seq 200); do
    win=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.05
done
check "the main window is mapped within 10 s" test -n "$win"
[ -n "$win" ] || sed 's/^/  program: /' "$tmp/program.log"    # what it said, when it did not come up
class=""
[ -n "$win" ] && class="$(xprop -id "$win" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')"
check "WM_CLASS's class ($class) is StartupWMClass ($wmclass)" test -n "$class" -a "$class" = "$wmclass"
kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; app=""

# ---- install under a prefix, then uninstall leaves nothing -------
for f in install_manifest.txt install_dirs.txt; do
    [ -f "$build/$f" ] && mv "$build/$f" "$tmp/saved-$f"
done
prefix="$tmp/prefix"
mkdir -p "$prefix"
check "scripts/install installs under the prefix" sh "$src/scripts/install" "$build" "$prefix" >/dev/null
for f in bin/quenlo libexec/quenlo/quenlo share/applications/org.quenlo.Quenlo.desktop \
         share/metainfo/org.quenlo.Quenlo.metainfo.xml share/man/man1/quenlo.1 \
         share/doc/quenlo/LICENSE share/icons/hicolor/48x48/apps/quenlo.png share/icons/hicolor/scalable/apps/quenlo.svg; do
    check "installed: $f" test -f "$prefix/$f"
done
check "the installed launcher answers --version" sh -c "'$prefix/bin/quenlo' --version | grep -q '^quenlo '"
check "scripts/uninstall runs" sh "$src/scripts/uninstall" "$build"
left="$(cd "$prefix" && find . -mindepth 1)"
check "uninstall leaves the prefix empty${left:+ (left: $left)}" test -z "$left"

echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
