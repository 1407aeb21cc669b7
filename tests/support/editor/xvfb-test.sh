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
exec xvfb-run -a -s "${KY_XVFB_SERVER_ARGS:--screen 0 1920x1080x24}" "$@"
