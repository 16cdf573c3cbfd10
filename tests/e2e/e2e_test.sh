#!/bin/bash
# End to end: the real program under Xvfb and a window manager
# (openbox), driven with xdotool as a user would, printing to PDF
# files through the PDF printer named in a win.ini of a fresh
# configuration folder.
#
#   e2e_test.sh PROGRAM
#
# E2E_SCREEN sets the screen's size (1280x1024 unless set), E2E_SHOTS
# a folder for screenshots of the steps.
#
# The system font is fixed at 16 x 8 pixels, so one dialog unit is
# two pixels each way and a control of the editor templates is
# clicked at its place in the editor's window. Every wait is for a
# condition (a window shown or gone, the focus, a file written) and
# has a deadline; none is a fixed pause.
set -u
program="$1"
tmp="$(mktemp -d)"
xvfb=""
wm=""

pids=""
cleanup() {
    [ -n "$pids" ] && kill $pids 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
. "$(dirname "$0")/../common/shelltest.sh"

# ---- a display of our own, with a window manager -----------------------
start_xvfb 150 220 "${E2E_SCREEN:-1280x1024}" || { echo "FAILED: no X server"; exit 1; }
# On a loaded machine openbox now and then fails to open the display
# it is given and ends at once: it is started again while the wait for
# it lasts.
start_wm() { openbox >"$tmp/openbox.log" 2>&1 & wm=$!; }
wm_up() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm" 2>/dev/null || start_wm
    return 1
}
start_wm
until_true "the window manager" wm_up || { echo "FAILED: openbox did not start"; cat "$tmp/openbox.log"; exit 1; }

mkdir -p "$tmp/config/quenlo" "$tmp/run" "$tmp/sets"
printf '[windows]\ndevice=PDF file,PDF,%s\n' "$tmp/sheet.pdf" > "$tmp/config/quenlo/win.ini"
export XDG_CONFIG_HOME="$tmp/config"
export XDG_CACHE_HOME="$tmp/cache"
export QUENLO_SYSTEM_FONT_METRICS=16,8,0
unset PRINTER

wait_window() {   # wait_window NAME: the id of the window once it is mapped
    local name="$1"
    found=""
    shown() { found=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -1); [ -n "$found" ]; }
    until_true "the window \"$name\"" shown || return 1
    echo "$found"
}

wait_gone() {   # wait_gone NAME
    local name="$1"
    gone() { ! xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1; }
    until_true "the window \"$name\" to close" gone
}

wait_active() {   # wait_active ID: until the window manager has made it the active window
    local id="$1" asked=0
    # the request is made again every second: on a busy machine the
    # window manager can take one while another window still closes
    is_active() {
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$id" ] && return 0
        if [ "$SECONDS" -ge "$asked" ]; then
            xdotool windowactivate "$id" 2>/dev/null
            asked=$((SECONDS + 1))
        fi
        return 1
    }
    until_true "window $id to be active" is_active
}

wait_file() {   # wait_file PATH: until it exists and has stopped growing
    local last=-1
    grown() {
        [ -s "$1" ] || return 1
        local size; size=$(stat -c %s "$1")
        [ "$size" = "$last" ] && return 0
        last=$size
        return 1
    }
    until_true "$1 to be written" grown "$1"
}

on_screen() {   # on_screen ID: the window with its frame lies inside the screen's work area
    local x y w h l r t b ax ay aw ah
    read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}')
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
    read -r ax ay aw ah < <(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr -d ,)
    [ -n "$x" ] && [ -n "$l" ] && [ -n "$ax" ] || return 1
    [ $((x - l)) -ge "$ax" ] && [ $((y - t)) -ge "$ay" ] &&
        [ $((x + w + r)) -le $((ax + aw)) ] && [ $((y + h + b)) -le $((ay + ah)) ]
}

centre_of() {   # centre_of ID: the window's centre on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print int(x + w / 2), int(y + h / 2)}'
}

over() {    # over ID OWNER: the window is placed over its owner's middle, as the window manager places a dialog
    local x y ox oy
    read -r x y < <(centre_of "$1")
    read -r ox oy < <(centre_of "$2")
    [ -n "$x" ] && [ -n "$ox" ] || return 1
    [ $((x > ox ? x - ox : ox - x)) -le 80 ] && [ $((y > oy ? y - oy : oy - y)) -le 80 ]
}

shot() {    # shot NAME: a screenshot when E2E_SHOTS names a folder
    [ -n "${E2E_SHOTS:-}" ] && import -window root "$E2E_SHOTS/$1.png"
    return 0
}

click() {   # click X Y, in dialog units of the editor's window
    xdotool mousemove --window "$dlg" $(( $1 * 2 )) $(( $2 * 2 )) click 1
}

settled() {   # settled ID: the window looks the same twice in a row (drawn, and done with its start)
    import -window "$1" "$tmp/look1.png" 2>/dev/null && sleep 0.1 &&
        import -window "$1" "$tmp/look2.png" 2>/dev/null && cmp -s "$tmp/look1.png" "$tmp/look2.png"
}

start_program() {
    (cd "$tmp/run" && exec "$program" >>"$tmp/program.log" 2>&1) &
    pids="$pids $!"
    main=$(wait_window Quenlo) || { echo "FAILED: the main window never appeared"; exit 1; }
    wait_active "$main" || { echo "FAILED: the main window never became active"; exit 1; }
    until_true "the main window to be drawn" settled "$main" || { echo "FAILED: the main window never settled"; exit 1; }
}

editor="Fill in and Print 'QUALITY CHECKED' Disk Labels"

open_editor() {   # open_editor [KEYS]: Enter in the brand list presses LABEL CHOICE MADE
    xdotool key ${1:-Return}
    dlg=$(wait_window "$editor") || { echo "FAILED: the editor never opened"; exit 1; }
    wait_active "$dlg" || { echo "FAILED: the editor never became active"; exit 1; }
}

answer() {   # answer TITLE KEY...: once the window is up and active, the keys go to it
    local id
    id=$(wait_window "$1") || { echo "FAILED: no window \"$1\""; return 1; }
    wait_active "$id" || return 1
    shift
    xdotool "$@"
}

print_sheet() {   # print_sheet PDF: "Print Labels", accept the Print dialog
    rm -f "$tmp/sheet.pdf"
    click 148 184                          # 232 "Print Labels"
    answer Print key Return                # the Print dialog's Print button
    wait_file "$tmp/sheet.pdf" && cp "$tmp/sheet.pdf" "$1"
}

text_at() {   # text_at PDF WORD: "xMin yMin" of the first word WORD
    pdftotext -bbox "$1" - 2>/dev/null |
        awk -v w="$2" -F'"' '$0 ~ "<word" && $0 ~ ">" w "</word>" { print $2, $4; exit }'
}

near() {   # near VALUE EXPECTED TOLERANCE
    awk -v v="$1" -v e="$2" -v t="$3" 'BEGIN { exit !(v != "" && v - e <= t && e - v <= t) }'
}

# ---- first run: type, store, copy, print, save the set -------------
start_program
check "the first start made the master file" test "$(stat -c %s "$tmp/run/dskmaste.txt" 2>/dev/null)" = 1600
open_editor "Tab space"                    # from the brand list to LABEL CHOICE MADE, pressed with the space bar
check "Tab and the space bar opened the editor" test -n "$dlg"
check "the main window lies inside the screen with its frame" on_screen "$main"
check "so does the editor" until_true "the editor inside the screen" on_screen "$dlg"

click 122 69                               # line 255
xdotool type --delay 20 "DISK ONE"
click 122 79                               # line 256
xdotool type --delay 20 "Backup 1995"
click 82 158                               # 251 "Save This Label"

click 193 194                              # FROM list: "1"
click 273 194                              # TO list: "2"

shot before-copy
click 235 209                              # 289 "OKAY, COPY LABELS"
shot after-copy

print_sheet "$tmp/first.pdf"
check "the first sheet was printed" test -s "$tmp/first.pdf"
check "the PDF is one letter page, portrait" \
    bash -c "pdfinfo '$tmp/first.pdf' | grep -q 'Page size: *612 x 792'"
check "both labels carry the text" \
    test "$(pdftotext "$tmp/first.pdf" - | grep -c 'DISK ONE')" = 2

# Quality Checked: column 0 at 0.169 x 612 pt, column 1 at (0.169 +
# 0.3566) x 612 pt; the first line's cell ends 0.129 x 612 pt down,
# the cell being 0.6 x 0.0266 x 612 pt high.
read -r x0 y0 <<<"$(text_at "$tmp/first.pdf" DISK)"
check "label 1's first line starts at its column (x $x0)" near "$x0" 103.4 1.0
check "label 1's first line lies in its row (y $y0)" near "$y0" 69.1 2.5
second=$(pdftotext -bbox "$tmp/first.pdf" - | awk -F'"' '/>DISK</ { n++; if (n == 2) print $2 }')
check "label 2's first line starts at the next column (x $second)" near "$second" 321.7 1.0

click 82 190                               # 247 "Save Label Set"
answer "Save As" key ctrl+a
xdotool type --delay 10 "$tmp/sets/backup"
shot save-dialog
xdotool key Return
answer "Save All Labels" key Return        # "Label Set has been saved in file ..."
check "the label set was saved with the default extension" wait_file "$tmp/sets/backup.txt"

# the bytes: two filled labels (8 and 11 characters, six empty lines),
# four empty ones
expected="$tmp/expected.bin"
{
    for p in 1 2; do
        printf '8\000'; printf '11'
        for j in 1 2 3 4 5 6; do printf '1\000'; done
        printf 'DISK ONEBackup 1995      '
    done
    for p in 3 4 5 6; do for j in 1 2 3 4 5 6 7 8; do printf '0\000'; done; done
} > "$expected"
check "the label-set file has the documented bytes" cmp -s "$expected" "$tmp/sets/backup.txt"
check "the set list holds one 80-byte record" test "$(stat -c %s "$tmp/run/tavrqchk.txt")" = 80
check "the record is the set's path" \
    test "$(head -c 80 "$tmp/run/tavrqchk.txt" | tr -d '\0')" = "$tmp/sets/backup.txt"

wait_active "$dlg"
xdotool key Escape                         # closes the editor like QUIT, though opened with the space bar
check "Esc closed the editor" wait_gone "$editor"
wait_active "$main"
xdotool key shift+x
check "Shift+X ended the program" wait_gone Quenlo

# ---- second run: load the set, print again ----------------------------
start_program
open_editor
click 256 11                               # 249 "Okay, Use Labels Selected Below"
print_sheet "$tmp/second.pdf"
check "the loaded set prints the same labels" \
    test "$(pdftotext "$tmp/second.pdf" - | grep -c 'Backup 1995')" = 2
read -r x1 y1 <<<"$(text_at "$tmp/second.pdf" DISK)"
check "at the same place (x $x1, y $y1)" bash -c "near() { awk -v v=\$1 -v e=\$2 'BEGIN{exit !(v-e<=0.05&&e-v<=0.05)}'; }; near '$x1' '$x0' && near '$y1' '$y0'"

# The same set from the command line, with no display at all: the
# same bytes as the window's page, apart from the creation date.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --print "$tmp/sets/backup.txt" \
    --sheet "quality checked" --pdf "$tmp/cmdline.pdf" 2>"$tmp/cmdline.err"
check "quenlo --print printed the saved set (exit $?)" test -s "$tmp/cmdline.pdf"
check "and said nothing" test ! -s "$tmp/cmdline.err"
undated() { sed -e 's/^\/CreationDate (D:[0-9Z+'"'"'-]*)$/\/CreationDate ()/' "$1"; }
check "its PDF is the window's, byte for byte apart from the date" \
    cmp -s <(undated "$tmp/second.pdf") <(undated "$tmp/cmdline.pdf")
check "and the dates were all that was taken out" \
    test "$(cmp -l "$tmp/second.pdf" "$tmp/cmdline.pdf" 2>/dev/null | wc -l)" -le 14
click 82 206                               # 226 "QUIT"
check "QUIT closed the editor" wait_gone "$editor"
wait_active "$main"

# ---- BASF: its first row prints upside down ----------------------------
editor="Fill in and Print 'BASF' or 'FUJIFILM' Disk Labels"
xdotool key Down                           # the brand list: BASF
open_editor
click 122 63                               # line 255
xdotool type --delay 20 "TURNED"
click 82 136                               # 251 "Save This Label"
rm -f "$tmp/sheet.pdf"
click 148 162                              # 232 "Print Labels"
answer Print key alt+v                     # the Print dialog's Preview
preview_shown() { wait_window "Print Preview - PDF file" >/dev/null; }
check "Alt+V in the Print dialog opened the preview" preview_shown
sleep 0.5
preview=$(wait_window "Print Preview - PDF file")
check "the preview lies inside the screen with its frame" until_true "the preview inside the screen" on_screen "$preview"
check "so does the Print dialog" on_screen "$(wait_window Print)"
check "the Print dialog stands over its editor, not in a corner" over "$(wait_window Print)" "$dlg"
shot preview-basf
check "the preview printed nothing" test ! -e "$tmp/sheet.pdf"
xdotool key Escape
check "Esc closed the preview" wait_gone "Print Preview - PDF file"
answer Print key Return
wait_file "$tmp/sheet.pdf" && cp "$tmp/sheet.pdf" "$tmp/basf.pdf"
check "BASF prints on a landscape letter page" \
    bash -c "pdfinfo '$tmp/basf.pdf' | grep -q 'Page size: *792 x 612'"
# A turned line ends at its reference point: (0.304 + 0.2794) x 612 pt
# across, and 0.397 x 612 pt less the 0.6 x 0.0305 x 612 pt cell down;
# upright, the word would start there instead.
read -r xmax ymax <<<"$(pdftotext -bbox "$tmp/basf.pdf" - 2>/dev/null |
    awk -F'"' '/>TURNED</ { print $6, $8; exit }')"
check "the first row's line is turned: it ends at x 357.0 (x $xmax)" near "$xmax" 357.0 0.6
check "and stands above its reference point at y 231.8 (y $ymax)" near "$ymax" 231.8 0.6
# The stored label was never saved in a set: closing asks first, and
# No closes without saving.
# The job may still be ending (its file is whole before the editor is
# enabled again), and a disabled editor drops the key: Esc is pressed
# again while neither the question nor a closed editor has come.
wait_active "$dlg"
asked() {
    xdotool search --onlyvisible --name "^Save Label Set\$" >/dev/null 2>&1 && return 0
    xdotool search --onlyvisible --name "^$editor\$" >/dev/null 2>&1 || return 0
    xdotool key Escape
    sleep 1
    xdotool search --onlyvisible --name "^Save Label Set\$" >/dev/null 2>&1
}
until_true "the question on closing" asked
check "closing with a label not saved in a set asks to save the set" answer "Save Label Set" key n
check "No closed the editor" wait_gone "$editor"
wait_active "$main"
xdotool key shift+x
check "Shift+X ended the program" wait_gone Quenlo

echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
