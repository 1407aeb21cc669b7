#!/usr/bin/env bash
# Tests scripts/check-guide-quotes.sh on a small example and guide: the
# guide as written passes; each drift (a changed line, lines out of order, a
# function the text does not name, a function the example lacks, a changed
# line of a quoted file) fails with its line.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

mkdir -p "$work/examples"
cat >"$work/examples/small.cpp" <<'CODE'
namespace {

int twice(int value) {
    const int doubled = value * 2;
    return doubled;
}

}  // namespace
CODE
printf '{\n    "a": 1,\n    "b": 2\n}\n' >"$work/examples/small.json"
guide() {
    cat <<GUIDE
# Small

\`twice\` doubles:

\`\`\`cpp twice
$1
return doubled;
\`\`\`

Stored in \`examples/small.json\`:

\`\`\`json examples/small.json
$2
\`\`\`

\`\`\`sh
not a quote
\`\`\`
GUIDE
}

# case | first quoted code line | quoted file line | the report, or empty to pass
cases=(
    'as written|const int doubled = value * 2;|"b": 2|'
    'a changed line|const int doubled = value * 3;|"b": 2|"const int doubled = value * 3;" is not in twice'
    'out of order|return doubled;|"b": 2|"return doubled;" is not in twice, or not in this order'
    'a changed file line|const int doubled = value * 2;|"b": 3|""b": 3" is not in examples/small.json'
)
for entry in "${cases[@]}"; do
    IFS='|' read -r what line fileLine report <<<"$entry"
    guide "$line" "$fileLine" >"$work/guide.md"
    status=0
    out="$(bash "$here/check-guide-quotes.sh" "$work/guide.md" "$work/examples/small.cpp" 2>&1)" || status=$?
    if [[ -z "$report" ]]; then
        [[ $status -eq 0 ]] || fail "$what: fails (status $status): $out"
    else
        [[ $status -eq 1 ]] || fail "$what: passes (status $status)"
        grep -qF "$report" <<<"$out" || fail "$what: not reported as '$report'; got: $out"
    fi
done

guide "const int doubled = value * 2;" '"b": 2' | sed 's/^`twice` doubles:/It doubles:/' >"$work/guide.md"
out="$(bash "$here/check-guide-quotes.sh" "$work/guide.md" "$work/examples/small.cpp" 2>&1)" && fail "an unnamed function passes"
grep -qF 'the text before the block does not name `twice`' <<<"$out" || fail "an unnamed function is not reported: $out"
guide "const int doubled = value * 2;" '"b": 2' | sed 's/cpp twice/cpp thrice/; s/`twice`/`thrice`/' >"$work/guide.md"
out="$(bash "$here/check-guide-quotes.sh" "$work/guide.md" "$work/examples/small.cpp" 2>&1)" && fail "an absent function passes"
grep -qF 'no function or class, and the repository no file, thrice' <<<"$out" || fail "an absent function is not reported: $out"

if [[ $failures -gt 0 ]]; then
    echo "$failures check(s) of the guide quote checker failed"
    exit 1
fi
echo "guide quote checker: all checks passed"
