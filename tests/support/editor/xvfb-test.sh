#!/usr/bin/env bash
# Runs an editor test binary on a virtual X display of its own, for tests
# that need a real display (a GL context for QOpenGLWidget, the screen's
# DPI). KY_XVFB_SERVER_ARGS gives Xvfb's arguments, KY_QPA_PLATFORM Qt's
# platform.
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-test.sh: xvfb-run is missing (package xvfb)" >&2
    exit 1
fi
# Qt's offscreen platform draws OpenGL through GLX on the display, without
# the X11 plugin's event and accessibility threads; a binary that needs the
# plugin itself (the screen's DPI) asks for it with KY_QPA_PLATFORM=xcb.
export QT_QPA_PLATFORM="${KY_QPA_PLATFORM:-offscreen}"
# Qt's X11 plugin reads the keyboard map through libxkbcommon, which hands
# strndup names that are not NUL-terminated (as strndup allows). The test
# environment says so for the runs; the listing of a binary's tests, which
# makes the application object too, runs without it.
export ASAN_OPTIONS="${ASAN_OPTIONS:-strict_string_checks=0}"
# No test talks to a session bus: without one Qt's platform plugin keeps
# none of its connection's memory for the process.
export DBUS_SESSION_BUS_ADDRESS=disabled:
# Qt's own event dispatcher, not GLib's: the threads' wake-ups then go
# through Qt's library alone, whose internals the thread sanitizer is told
# to leave aside.
export QT_NO_GLIB=1
exec xvfb-run -a -s "${KY_XVFB_SERVER_ARGS:--screen 0 1920x1080x24}" "$@"
