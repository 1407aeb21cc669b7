#!/usr/bin/env bash
# Runs an editor test binary on a virtual X display of its own, for tests
# that need a real display (a GL context for QOpenGLWidget, the screen's
# DPI). KY_XVFB_SERVER_ARGS gives Xvfb's arguments.
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-test.sh: xvfb-run is missing (package xvfb)" >&2
    exit 1
fi
export QT_QPA_PLATFORM=xcb
# Qt's X11 plugin reads the keyboard map through libxkbcommon, which hands
# strndup names that are not NUL-terminated (as strndup allows). The test
# environment says so for the runs; the listing of a binary's tests, which
# makes the application object too, runs without it.
export ASAN_OPTIONS="${ASAN_OPTIONS:-strict_string_checks=0}"
# No test talks to a session bus: without one Qt's platform plugin keeps
# none of its connection's memory for the process.
export DBUS_SESSION_BUS_ADDRESS=disabled:
exec xvfb-run -a -s "${KY_XVFB_SERVER_ARGS:--screen 0 1920x1080x24}" "$@"
