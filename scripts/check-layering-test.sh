#!/usr/bin/env bash
# Tests scripts/check-layering.sh on the small trees under tests/data/layering:
# a clean tree passes; the same tree with one upward include added (the graph
# from Render/Core, the project's group from the tracks, the project from an
# exported header, a track's workings from an example, the preview from the
# editor's model, the model from the widget kit, the setting pages from the
# preview, a list in the library's folder from a setting page (the library
# includes the setting pages), the setting pages from the lists below them)
# fails, naming the file, the line and the rule; a tree of broken includes
# gives exactly the lines of broken.expected; and a checker whose row of the
# setting pages allows the library, whose row stands above it, refuses the
# clean tree.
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

# Each case adds one include to a file of the clean tree, then expects the
# checker to fail with the file, the line and the start of the rule:
#   file | added include | the rule's text up to the first entry
cases=(
    'Render/Core/Clock.cpp|Render/Graph/RenderLayer.h|Render/Core may include only Render/log'
    'Render/Edit/tracks/KYRenderTrackImpl.h|Render/Edit/project/KYTrackGroupImpl.h|Render/Edit/tracks may include only '
    'Render/Edit/KYZUEditManager.h|Render/Edit/project/KYEditManagerInternal.h|Render/Edit may include nothing outside itself'
    'examples/first.cpp|Render/Edit/tracks/KYRenderTrackImpl.h|examples may include only Render/Edit/KYZU*'
    'editor/model/Project.cpp|editor/preview/GLVideoPlayer.h|editor/model may include only editor/helper, Render/Edit/KYZU*'
    'editor/widgets/List.cpp|editor/model/ProjectModel.h|editor/widgets may include only editor/helper, Render/Edit/KYZU*'
    'editor/preview/Player.cpp|editor/settings/ScrollSettingPanel.h|editor/preview may include only editor/timeline, '
    'editor/settings/BubblePage.cpp|editor/library/TextList.h|editor/settings may include only editor/panels, '
    'editor/panels/TextList.cpp|editor/settings/BubblePage.h|editor/panels may include only editor/widgets, '
)
for entry in "${cases[@]}"; do
    IFS='|' read -r file include rule <<<"$entry"
    rm -rf "$work/tree"
    mkdir "$work/tree"
    cp -R "$fixtures/clean/." "$work/tree"
    echo "#include \"$include\"" >>"$work/tree/$file"
    line="$(wc -l <"$work/tree/$file")"
    run "$work/tree"
    [[ $status -eq 1 ]] || fail "an include of $include from $file passes (status $status)"
    expected="$file:$line: includes \"$include\": $rule"
    grep -qF "$expected" <<<"$out" || fail "the include of $include is not reported as: $expected; got: $out"
done

# The row of the setting pages given the library, whose row comes after it:
# the two would include each other.
sed -e '/^editor\/settings /s/$/ editor\/library/' "$check" >"$work/two-way.sh"
grep -q '^editor/settings .* editor/library$' "$work/two-way.sh" || fail "the setting pages' row was not changed"
status=0
out="$(bash "$work/two-way.sh" "$fixtures/clean" 2>&1)" || status=$?
[[ $status -eq 1 ]] || fail "a row of the editor that allows a floor above it passes (status $status)"
expected="the row of editor/settings allows editor/library, whose row is not below it"
grep -qF "$expected" <<<"$out" || fail "the two-way rows are not reported as: $expected; got: $out"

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
