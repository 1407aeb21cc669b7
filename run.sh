#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the editor.
# KY_JOBS=N limits the build jobs (all cores by default).
set -euo pipefail
cd "$(dirname "$0")"

# The editor is a desktop program: without a display there is nothing to
# show it on, so say so before installing or building anything.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "Reelwick is a desktop program and needs a display: run it in a desktop session," >&2
    echo "or under a virtual one: xvfb-run -a ./run.sh" >&2
    exit 1
fi

scripts/install-deps.sh
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKY_SANITIZE=)
# ccache, where installed, as ./test.sh uses it (the two share build/).
if command -v ccache >/dev/null 2>&1; then
    flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
if [[ ! -f build/build.ninja ]]; then
    cmake -S . -B build -G Ninja "${flags[@]}"
fi
cmake --build build -- -j "${KY_JOBS:-$(nproc)}"
exec build/editor/Reelwick "$@"
