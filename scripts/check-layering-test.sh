#!/usr/bin/env bash
# Tests scripts/check-layering.sh on the small trees under tests/data/layering:
# a clean tree passes; the same tree with an include of the graph added to a
# file of Render/Core fails, naming the file, the line and the rule; a tree
# of broken includes gives exactly the lines of broken.expected.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
check="$here/check-layering.sh"
fixtures="$here/../tests/data/layering"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Runs the checker on a tree; sets out and status.
run() {
    status=0
    out="$(bash "$check" "$1" 2>&1)" || status=$?
}

run "$fixtures/clean"
[[ $status -eq 0 ]] || fail "the clean tree fails (status $status): $out"
[[ -z "$out" ]] || fail "the clean tree prints: $out"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -R "$fixtures/clean/." "$work"
echo '#include "Render/Graph/RenderLayer.h"' >>"$work/Render/Core/Clock.cpp"
line="$(wc -l <"$work/Render/Core/Clock.cpp")"
run "$work"
[[ $status -eq 1 ]] || fail "an upward include from Render/Core passes (status $status)"
expected="Render/Core/Clock.cpp:$line: includes \"Render/Graph/RenderLayer.h\": Render/Core may include only Render/log"
grep -qxF "$expected" <<<"$out" || fail "the upward include is not reported as: $expected; got: $out"

run "$fixtures/broken"
[[ $status -eq 1 ]] || fail "the broken tree passes (status $status)"
if ! diff -u "$fixtures/broken.expected" - <<<"$out"; then
    fail "the broken tree's report differs from broken.expected"
fi

if [[ $failures -gt 0 ]]; then
    echo "$failures check(s) of the layering checker failed"
    exit 1
fi
echo "layering checker: all checks passed"
