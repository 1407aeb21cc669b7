#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the editor.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
if [[ ! -f build/build.ninja ]]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKY_SANITIZE=
fi
cmake --build build -- -j "$(nproc)"

if [[ -x build/editor/Reelwick ]]; then
    if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
        echo "Reelwick is a desktop program and needs a display: run it in a desktop session," >&2
        echo "or under a virtual one: xvfb-run -a ./run.sh" >&2
        exit 1
    fi
    exec build/editor/Reelwick "$@"
fi

echo "Built: the engine library build/libKYEdit.so, the editor's classes so far (the editor"
echo "services, the project model and the clip models, the start-up and style, the main window,"
echo "top bar and tool bar, the preview with its export, sound and waveforms, the canvas editors,"
echo "the timeline with drops from the library lists, the viewer, the resource column with its"
echo "library panels and every setting panel),"
echo "the tests (build/tests/*_tests) and the benchmarks (build/bench/*_bench)."
echo "The editor program Reelwick is not there yet: every panel of its main window is built, the"
echo "program that links them is still to come."
echo "Run ./test.sh to run the tests."
