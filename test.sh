#!/usr/bin/env bash
# Installs what is missing, builds and runs every test with ctest.
#   ./test.sh              the normal build (build/)
#   ./test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/)
#   ./test.sh --tsan       ThreadSanitizer, the tests labelled "threads" (build-tsan/)
# Extra arguments after the mode go to ctest (for example -R TimeUnit).
set -euo pipefail
cd "$(dirname "$0")"

mode=normal
case "${1:-}" in
    --sanitize) mode=asan; shift ;;
    --tsan) mode=tsan; shift ;;
esac

scripts/install-deps.sh

jobs="${KY_JOBS:-$(nproc)}"
case "$mode" in
    normal) build=build; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKY_SANITIZE=) ;;
    asan) build=build-asan; flags=(-DCMAKE_BUILD_TYPE=Debug -DKY_SANITIZE=address "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1") ;;
    tsan) build=build-tsan; flags=(-DCMAKE_BUILD_TYPE=Debug -DKY_SANITIZE=thread "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1") ;;
esac

# ccache, where installed, keeps rebuilds of an unchanged tree quick; paths
# under the checkout are hashed relative to it, so another clone of the same
# commit reuses the same objects.
if command -v ccache >/dev/null 2>&1; then
    flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi

if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S . -B "$build" -G Ninja "${flags[@]}"
fi

ctest_args=(--test-dir "$build" --output-on-failure -j "$jobs" --timeout 900)
if [[ "$mode" == tsan ]]; then
    cmake --build "$build" --target ky_threads_tests -- -j "$jobs"
    ctest_args+=(-L threads)
else
    cmake --build "$build" -- -j "$jobs"
fi
ctest "${ctest_args[@]}" "$@"
