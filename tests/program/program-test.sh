#!/usr/bin/env bash
# The program as a user starts it.
#   program-test.sh no-display <run.sh>   without a display run.sh refuses, saying why
#   program-test.sh window <Reelwick>     on a virtual display the main window opens
set -euo pipefail
mode="$1"
program="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Settings and the program's folders go to the run's own place.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work"
export DBUS_SESSION_BUS_ADDRESS=disabled:

case "$mode" in
no-display)
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" >"$work/out" 2>&1 || status=$?
    cat "$work/out"
    if [[ $status -eq 0 ]]; then
        echo "FAIL: run.sh succeeded without a display" >&2
        exit 1
    fi
    grep -q "needs a display" "$work/out" || {
        echo "FAIL: run.sh did not say that the editor needs a display" >&2
        exit 1
    }
    ;;
window)
    if [[ -z "${KY_PROGRAM_ON_DISPLAY:-}" ]]; then
        export KY_PROGRAM_ON_DISPLAY=1
        exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
    fi
    export QT_QPA_PLATFORM=xcb QT_NO_GLIB=1
    export ASAN_OPTIONS="${ASAN_OPTIONS:-strict_string_checks=0}"
    "$program" >"$work/log" 2>&1 &
    pid=$!
    # The shown window of class "Reelwick"; 60 s bounds a sanitizer build's start.
    if ! window="$(timeout 60 xdotool search --sync --onlyvisible --class '^Reelwick$')"; then
        cat "$work/log"
        kill "$pid" 2>/dev/null || true
        echo "FAIL: no Reelwick window within 60 s" >&2
        exit 1
    fi
    window="${window%%$'\n'*}"
    title="$(xdotool getwindowname "$window")"
    echo "main window $window: \"$title\" $(xdotool getwindowgeometry "$window" | grep Geometry)"
    if [[ "$title" != Reelwick ]]; then
        echo "FAIL: the window is called \"$title\"" >&2
        exit 1
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
        cat "$work/log"
        echo "FAIL: the program ended" >&2
        exit 1
    fi
    kill -TERM "$pid"
    wait "$pid" || true
    ;;
*)
    echo "usage: program-test.sh no-display|window <program>" >&2
    exit 2
    ;;
esac
