#!/usr/bin/env bash
# Checks that the code a guide quotes is the example's code, so the guide
# cannot drift from it. Every ```cpp block of the guide names the example's
# function (or class) it quotes after the language, as in "```cpp addClips",
# and the text just before the block names it too, in backticks. Each line
# of the block, leading blanks aside, must be a line of that function's
# body, in the body's order. A block of another language that names a file
# of the repository after the language ("```json examples/title_card.json")
# quotes that file the same way; other blocks (commands) are not quotes.
# Prints one line per broken quote and fails when there is any. With more
# than one example, a block may quote a function of any of them (their
# functions' names differ).
#
#   scripts/check-guide-quotes.sh GUIDE EXAMPLE [EXAMPLE...]
set -euo pipefail
guide="$1"
shift
examples=("$@")
# Quoted files are named from the folder above the first example's.
root="$(cd "$(dirname "${examples[0]}")/.." && pwd)"

# The examples come first on awk's input, as one text, then the guide.
cat "${examples[@]}" | awk -v root="$root" -v named="${examples[*]}" '
function trim(s) {
    sub(/^[ \t]+/, "", s)
    sub(/[ \t]+$/, "", s)
    return s
}
# A definition starts at the margin: "... name(" of a function or "class name"
# / "struct name" of a type; its body ends at the next "}" or "};" at the margin.
function startsDefinition(line, name) {
    if (line ~ /^[ \t]/) return 0
    return index(line, " " name "(") > 0 || index(line, "*" name "(") > 0 || index(line, "&" name "(") > 0 ||
           index(line, name "(") == 1 || line ~ ("^(class|struct) " name "( |$|\\{)")
}
function bodyOf(name,    i, open, n) {
    delete body
    n = 0
    open = 0
    for (i = 1; i <= exampleLines; ++i) {
        if (!open && startsDefinition(code[i], name)) open = 1
        if (!open) continue
        body[++n] = trim(code[i])
        if (code[i] ~ /^\};?$/) break
    }
    return n
}
function bodyOfFile(path,    n, line) {
    delete body
    n = 0
    while ((getline line < (root "/" path)) > 0) body[++n] = trim(line)
    close(root "/" path)
    return n
}
function report(text) {
    printf "%s:%d: %s\n", FILENAME, blockLine, text
    broken++
}
function checkBlock(    n, i, at, found) {
    if (name == "") {
        report("a cpp block names no function of the example after its language")
        return
    }
    if (index(before, "`" name "`") == 0) report("the text before the block does not name `" name "`")
    n = index(name, "/") ? bodyOfFile(name) : bodyOf(name)
    if (n == 0) {
        report("the example has no function or class, and the repository no file, " name)
        return
    }
    at = 1
    for (i = 1; i <= quoted; ++i) {
        if (quote[i] == "") continue
        found = 0
        for (; at <= n; ++at) {
            if (body[at] == quote[i]) { found = 1; ++at; break }
        }
        if (!found) {
            report("\"" quote[i] "\" is not in " name ", or not in this order")
            return
        }
    }
    ++blocks
}
FNR == NR { code[++exampleLines] = $0; next }
inBlock && /^```/ { inBlock = 0; checkBlock(); before = ""; blank = 0; next }
inBlock { quote[++quoted] = trim($0); next }
otherBlock && /^```/ { otherBlock = 0; next }
otherBlock { next }
/^```cpp/ || /^```[a-z]+ +[^ ]*\// {
    inBlock = 1
    quoted = 0
    blockLine = FNR
    name = $0
    sub(/^```[a-z]*/, "", name)
    name = trim(name)
    next
}
/^```/ { otherBlock = 1; before = ""; next }
# The paragraph that last began before the block is the text before it.
/^[ \t]*$/ { blank = 1; next }
{
    if (blank) before = ""
    blank = 0
    before = before " " $0
}
END {
    if (broken > 0) {
        printf "%d quote(s) of the guide differ from %s\n", broken, named
        exit 1
    }
    if (blocks == 0) {
        print "the guide quotes nothing of the example"
        exit 1
    }
}
' - "$guide"
