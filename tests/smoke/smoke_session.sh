#!/usr/bin/env bash
# The part of the smoke test that runs inside the X server (see smoke_test.sh).
set -euo pipefail
export QT_QPA_PLATFORM=xcb
# A sanitizer build reports the libraries' own start-up allocations as leaks
# at exit; this test is about the window, not about leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
log=$SMOKE_OUT/lindwell.log
# A fresh data folder: recovery files of earlier runs would be offered at start-up.
export XDG_DATA_HOME=$SMOKE_OUT/data
rm -rf "$XDG_DATA_HOME"

"$SMOKE_BIN" > "$log" 2>&1 &
pid=$!
cleanup() { kill "$pid" 2> /dev/null || true; wait "$pid" 2> /dev/null || true; }
trap cleanup EXIT

fail() {
    echo "smoke: $*" >&2
    echo "--- program output:" >&2
    cat "$log" >&2 || true
    exit 1
}

# The visible windows titled "Lindwell", smallest first, as "AREA ID X Y W H".
windows() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Lindwell$' 2> /dev/null || true); do
        local X Y WIDTH HEIGHT SCREEN WINDOW
        eval "$(xdotool getwindowgeometry --shell "$id" 2> /dev/null)" || continue
        [ "$WIDTH" -gt 1 ] || continue
        echo "$((WIDTH * HEIGHT)) $id $X $Y $WIDTH $HEIGHT"
    done | sort -n
}

shot() {
    xwd -root -silent > "$SMOKE_OUT/$1.xwd"
    convert "$SMOKE_OUT/$1.xwd" "$SMOKE_OUT/$1.png"
    convert "$SMOKE_OUT/$1.xwd" "$SMOKE_OUT/$1.ppm"
    rm -f "$SMOKE_OUT/$1.xwd"
}

# The design window and the About box of its first paint.
for _ in $(seq 150); do
    kill -0 "$pid" 2> /dev/null || fail "the program ended before its window appeared"
    [ "$(windows | wc -l)" -ge 2 ] && break
    sleep 0.2
done
[ "$(windows | wc -l)" -ge 2 ] || fail "no design window with an About box after 30 s"
sleep 0.5
shot about
read -r _ about _ _ aw ah < <(windows | head -1)
read -r _ main mx my mw mh < <(windows | tail -1)
echo "smoke: design window $mw x $mh at $mx,$my; About box $aw x $ah"
[ "$mw" -ge 1000 ] && [ "$mh" -ge 700 ] || fail "the design window does not fill the screen"

# Enter presses the About box's button.
xdotool windowfocus --sync "$about"
xdotool key Return
for _ in $(seq 50); do
    [ "$(windows | wc -l)" -eq 1 ] && break
    sleep 0.2
done
[ "$(windows | wc -l)" -eq 1 ] || fail "the About box did not close"
sleep 1
kill -0 "$pid" 2> /dev/null || fail "the program ended after the About box"
shot design

python3 "$SMOKE_HERE/check_screenshot.py" "$SMOKE_OUT/design.ppm" "$mx" "$my" "$mw" "$mh" ||
    fail "the screenshot does not show the grid and the menu bar"

# File/Exit ends the program (the design is unchanged, so nothing is asked).
xdotool windowfocus --sync "$main"
xdotool key alt+f
sleep 0.5
xdotool key x
for _ in $(seq 50); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.2
done
kill -0 "$pid" 2> /dev/null && fail "File/Exit did not end the program"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "smoke: passed ($SMOKE_OUT/design.png)"
