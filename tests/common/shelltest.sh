# Shared by the tests written in bash: checks that are counted, waits
# with a deadline, an X server of the test's own. Sourced; the test
# prints "$pass passed, $fail failed" at its end.
pass=0
fail=0

check() {   # check DESCRIPTION COMMAND...
    local what="$1"; shift
    if "$@"; then
        pass=$((pass + 1)); echo "ok: $what"
    else
        fail=$((fail + 1)); echo "FAILED: $what"
    fi
}

# Waits end by a deadline in seconds, not in rounds: a loaded machine
# makes each round slower.
WAIT_SECONDS=60

until_true() {   # until_true WHAT COMMAND...: polls until it holds, for up to WAIT_SECONDS
    local what="$1" end=$((SECONDS + WAIT_SECONDS)); shift
    while :; do
        "$@" && return 0
        [ "$SECONDS" -ge "$end" ] && break
        sleep 0.05
    done
    echo "waited $WAIT_SECONDS s for $what" >&2
    return 1
}

start_xvfb() {   # start_xvfb FIRST LAST WxH: Xvfb on the first free display of the range
    # A display is ours once its lock file names our server: two tests
    # starting at once may both see a number free, and the one whose
    # server loses it moves on to the next number.
    local n end
    for n in $(seq "$1" "$2"); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 "${3}x24" -nolisten tcp >/dev/null 2>&1 &
        xvfb=$!
        display=":$n"
        export DISPLAY="$display"
        end=$((SECONDS + WAIT_SECONDS))
        while kill -0 "$xvfb" 2>/dev/null && [ "$SECONDS" -lt "$end" ]; do
            if [ "$(cat "/tmp/.X$n-lock" 2>/dev/null | tr -d ' \n')" = "$xvfb" ] && xdpyinfo >/dev/null 2>&1; then
                return 0
            fi
            sleep 0.05
        done
        kill "$xvfb" 2>/dev/null
        xvfb=""
    done
    echo "no X server of our own on displays $1 to $2" >&2
    return 1
}
