#!/bin/bash
# The Debian package on this machine, as a user meets it: installed
# with apt, it answers as `quenlo` and from its manual page, starts
# from its desktop entry in its data folder; removed, it leaves none
# of its files behind (the user's own files stay where they are);
# installed again and purged, no trace in dpkg either.
#
# This installs into the system, so it needs root and a machine where
# Quenlo is not installed already; CI runs it (.ci/run), the suite
# does not.
#
#   apt_roundtrip.sh DEB
set -u
deb="$(readlink -f "$1")"
src="$(cd "$(dirname "$0")/../.." && pwd)"
tmp="$(mktemp -d)"
xvfb=""
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

. "$src/tests/common/shelltest.sh"

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing a package with apt needs root"
    exit 0
fi
if dpkg-query -W -f='${Status}' quenlo 2>/dev/null | grep -q -v 'not-installed'; then
    echo "quenlo is installed on this machine already (dpkg -s quenlo): the round trip would replace it; remove it first" >&2
    exit 1
fi
apt() { DEBIAN_FRONTEND=noninteractive apt-get -y -q "$@" >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; return 1; }; }
version="$(dpkg-deb -f "$deb" Version)"

# ---- installed ---------------------------------------------------
check "apt-get install $(basename "$deb")" apt install "$deb"
check "dpkg has quenlo $version installed" \
    test "$(dpkg-query -W -f='${Status} ${Version}' quenlo 2>/dev/null)" = "install ok installed $version"
dpkg -L quenlo | while IFS= read -r f; do [ -d "$f" ] || printf '%s\n' "$f"; done >"$tmp/files"
check "dpkg lists the package's files ($(wc -l <"$tmp/files"))" test -s "$tmp/files"
missing="$(while IFS= read -r f; do [ -e "$f" ] || echo "$f"; done <"$tmp/files")"
check "every file dpkg lists is in place${missing:+ (missing: $missing)}" test -z "$missing"

check "quenlo is /usr/bin/quenlo on the PATH" test "$(command -v quenlo)" = /usr/bin/quenlo
answer="$(quenlo --version 2>&1 | head -1)"
check "quenlo --version says 'quenlo ${version%-*}' (said '$answer')" test "$answer" = "quenlo ${version%-*}"
check "quenlo --help answers" sh -c "quenlo --help | grep -q '^Usage: quenlo'"
sheets="$(XDG_DATA_HOME="$tmp/no-data" quenlo --sheets 2>"$tmp/sheets.err" | cut -f1 | tr '\n' ' ')"
check "quenlo --sheets finds the five installed sheet files (listed: $sheets)" \
    sh -c "test '$sheets' = 'QC BF HL MX TM SY ML MG HD TK IB DY KD VB BO 5196 6490 L7666 8803 5197 ' && ! test -s '$tmp/sheets.err'"
check "the sheet files are in /usr/share/quenlo/sheets" \
    test "$(ls /usr/share/quenlo/sheets | tr '\n' ' ')" = "avery-5196.sheet avery-5197.sheet avery-6490.sheet avery-l7666.sheet herma-8803.sheet "
check "man -w quenlo finds the installed manual page" test "$(man -w quenlo 2>/dev/null)" = /usr/share/man/man1/quenlo.1.gz
check "man quenlo shows the page" sh -c "MANPAGER=cat MANWIDTH=80 man quenlo 2>/dev/null | grep -q '^NAME'"

desktop=/usr/share/applications/org.quenlo.Quenlo.desktop
check "the desktop entry is installed and validates" desktop-file-validate "$desktop"
check "the desktop entry's icon is installed" \
    test -f "/usr/share/icons/hicolor/48x48/apps/$(sed -n 's/^Icon=//p' "$desktop").png"

# Started the way the menu starts it: the desktop entry's command, in
# another folder, for a user whose data folder does not exist yet.
up=""
start_xvfb 240 299 1024x768 && up=1
check "Xvfb answers on $display" test -n "$up"
command="$(sed -n 's/^Exec=//p' "$desktop")"
home="$tmp/home"
mkdir -p "$home"
(cd / && exec env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" $command) >"$tmp/app.log" 2>&1 &
app=$!
win=""
for i in $(seq 200); do
    win=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.05
done
check "the desktop entry's command ($command) maps the main window within 10 s" test -n "$win"
check "the program made its data folder and master file there" test -f "$home/.local/share/quenlo/dskmaste.txt"
kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; app=""

# ---- removed; installed again and purged -------------------------
gone() {   # gone WHAT: no file of the package is left, nor its folders
    local left
    left="$(while IFS= read -r f; do [ -e "$f" ] || [ -L "$f" ] && echo "$f"; done <"$tmp/files")"
    check "$1 takes away every file the package installed${left:+ (left: $left)}" test -z "$left"
    check "$1 takes away the package's own folders" sh -c '! test -e /usr/libexec/quenlo && ! test -e /usr/share/doc/quenlo && ! test -e /usr/share/quenlo'
}
check "apt-get remove quenlo" apt remove quenlo
gone "remove"
check "the user's data folder stays" test -f "$home/.local/share/quenlo/dskmaste.txt"
check "apt-get install it again" apt install "$deb"
check "apt-get purge quenlo" apt purge quenlo
gone "purge"
check "dpkg knows quenlo no more" sh -c "! dpkg-query -W -f='\${Status}' quenlo 2>/dev/null | grep -q -v not-installed"

echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
