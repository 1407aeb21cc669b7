#!/usr/bin/env bash
# Checks that the folders of the engine and its hosts form a ladder: every
# #include of Render/, Plugins/, editor/ and examples/ that names one of their folders
# goes to its own folder or to a folder that its row below allows. Prints one
# line per broken include (file:line: the include: the rule) and fails when
# there is any.
#
#   scripts/check-layering.sh [root]           check the tree at root (default: this repository)
#   scripts/check-layering.sh --edges [root]   list which folder includes which, with counts
#
# docs/architecture.md explains the ladder and why each upward pair exists.
set -euo pipefail

mode=check
if [[ "${1:-}" == --edges ]]; then
    mode=edges
    shift
fi
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

# One row per folder: the folder, then what its files may include besides
# their own folder. An entry is a folder, or folder:prefix for the headers
# directly in that folder whose file name begins with prefix. "-" allows
# nothing. A line that begins with blanks goes on with the row above. A file
# belongs to the longest folder with a row that holds it, so Render/Edit
# stands for its own files, the exported headers, and each folder under it
# has its own row. Rows run from the bottom of the ladder up; the entries
# of the engine's rows that point up the ladder are the two-way links of the
# design:
#   Render/Media -> Render/Graph       a source is made for a render root and reaches it
#   Render/Media -> Render/text        text sources are one kind of source
#   Render/Graph -> Render/Template    the root is built from a template Config
#   Render/Effects -> Config.h         effects read their data files through Config
#   Render/Edit/effects -> the render and text tracks' headers
#                                      an effect draws for the track it is on
#   Render/Edit/{packages,effects,tracks,export} -> the project's
#   KYEditManagerInternal.h, KYCompositeImpl.h, ZuEditRender.h
#                                      they live in a project: its render root,
#                                      size, composites and deferred tasks
# The editor's folders see the engine only through its exported KYZU
# headers; editor (main.cpp) stands at the top of them. The editor has no
# two-way link: a row of editor/ that names a folder of editor/ whose row
# does not come before it breaks the ladder as an include does.
rules=$(
    cat <<'EOF'
Render/log      -
Render/Core     Render/log
Plugins/Shared  Render/Core Render/log
Render/GL       Plugins/Shared Render/Core Render/log
Render/Shape    Render/GL Plugins/Shared Render/Core Render/log
Render/Media    Render/Shape Render/GL Plugins/Shared Render/Core Render/log Render/Graph Render/text
Render/text     Render/Media Render/Shape Render/GL Plugins/Shared Render/Core Render/log
Render/Audio    Render/Media Render/Core Render/log
Render/Graph    Render/Audio Render/text Render/Media Render/Shape Render/GL Plugins/Shared Render/Core Render/log Render/Template
Render/Effects  Render/Graph Render/Media Render/Shape Render/GL Plugins/Shared Render/Core Render/log Render/Template:Config.h
Render/Template Render/Effects Render/Graph Render/Audio Render/text Render/Media Render/Shape Render/GL Plugins/Shared Render/Core Render/log
Render/Edit     -
Render/Edit/values
                Render/Edit Render/Shape Plugins/Shared Render/Core Render/log
Render/Edit/keyframes
                Render/Edit Render/Edit/values Render/Shape Render/Core Render/log
Render/Edit/packages
                Render/Edit Render/Edit/values
                Render/Template Render/Audio Render/text Render/Media Render/Core Render/log
                Render/Edit/project:KYEditManagerInternal.h Render/Edit/project:KYCompositeImpl.h
Render/Edit/effects
                Render/Edit Render/Edit/packages Render/Edit/values
                Render/Template Render/Effects Render/Graph Render/text Render/Media Render/GL Render/Core Render/log
                Render/Edit/tracks:KYRenderTrackImpl.h Render/Edit/tracks:KYTextTrackImpl.h
                Render/Edit/project:KYEditManagerInternal.h Render/Edit/project:ZuEditRender.h
Render/Edit/tracks
                Render/Edit Render/Edit/effects Render/Edit/packages Render/Edit/keyframes Render/Edit/values
                Render/Template Render/Graph Render/Audio Render/text Render/Media Render/Shape Render/GL Render/Core Render/log
                Render/Edit/project:KYEditManagerInternal.h Render/Edit/project:KYCompositeImpl.h Render/Edit/project:ZuEditRender.h
Render/Edit/export
                Render/Edit Render/Media Render/GL Render/Core Render/log
                Render/Edit/project:KYEditManagerInternal.h Render/Edit/project:ZuEditRender.h
Render/Edit/project
                Render/Edit Render/Edit/export Render/Edit/tracks Render/Edit/effects Render/Edit/packages Render/Edit/values
                Render/Template Render/Graph Render/Media Render/GL Render/Core Render/log
editor/helper   Render/Edit:KYZU
editor/widgets  editor/helper Render/Edit:KYZU
editor/model    editor/helper Render/Edit:KYZU
editor/sound    editor/widgets editor/model editor/helper Render/Edit:KYZU
editor/canvas   editor/sound editor/widgets editor/model editor/helper Render/Edit:KYZU
editor/timeline editor/canvas editor/sound editor/widgets editor/model editor/helper Render/Edit:KYZU
editor/preview  editor/timeline editor/canvas editor/sound editor/widgets editor/model editor/helper Render/Edit:KYZU
editor/panels   editor/widgets editor/model editor/helper Render/Edit:KYZU
editor/settings editor/panels editor/preview editor/timeline editor/canvas editor/sound editor/widgets editor/model
                editor/helper Render/Edit:KYZU
editor/library  editor/settings editor/panels editor/preview editor/timeline editor/canvas editor/sound editor/widgets
                editor/model editor/helper Render/Edit:KYZU
editor/app      editor/library editor/settings editor/panels editor/preview editor/timeline editor/canvas editor/sound
                editor/widgets editor/model editor/helper Render/Edit:KYZU
editor          editor/app editor/library editor/settings editor/panels editor/preview editor/timeline
                editor/canvas editor/sound editor/widgets editor/model editor/helper Render/Edit:KYZU
examples        Render/Edit:KYZU
EOF
)

files=()
for top in Render Plugins editor examples; do
    [[ -d "$top" ]] || continue
    while IFS= read -r f; do files+=("$f"); done < <(
        find "$top" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inl' \) |
            LC_ALL=C sort)
done
[[ ${#files[@]} -eq 0 ]] && exit 0

# The rules come first on awk's input, then every source file.
awk -v mode="$mode" '
function folderOf(path,    i, best, f) {
    best = ""
    for (i = 1; i <= folderCount; ++i) {
        f = folders[i]
        if (index(path, f "/") == 1 && length(f) > length(best)) best = f
    }
    return best
}
function baseName(path,    n, parts) {
    n = split(path, parts, "/")
    return parts[n]
}
function dirName(path) {
    sub(/\/[^\/]*$/, "", path)
    return path
}
# Whether a file of folder "from" may include the header at "path" (in "to").
function allowed(from, to, path,    n, entries, i, e, colon, f, prefix) {
    if (to == from) return 1
    n = split(row[from], entries, " ")
    for (i = 1; i <= n; ++i) {
        e = entries[i]
        colon = index(e, ":")
        if (colon == 0) {
            if (e == to) return 1
            continue
        }
        f = substr(e, 1, colon - 1)
        prefix = substr(e, colon + 1)
        if (f == to && dirName(path) == f && index(baseName(path), prefix) == 1) return 1
    }
    return 0
}
function isEditor(folder) {
    return folder == "editor" || index(folder, "editor/") == 1
}
# Whether an entry of the row of "from" names an editor folder that has no
# row below it (the rows so far).
function pointsUp(from, entry,    colon) {
    colon = index(entry, ":")
    if (colon > 0) entry = substr(entry, 1, colon - 1)
    return isEditor(from) && isEditor(entry) && !(entry in row)
}
function ruleText(from,    n, entries, i, e, colon, text) {
    if (row[from] == "") return from " may include nothing outside itself"
    n = split(row[from], entries, " ")
    text = ""
    for (i = 1; i <= n; ++i) {
        e = entries[i]
        colon = index(e, ":")
        if (colon > 0) e = substr(e, 1, colon - 1) "/" substr(e, colon + 1) (e ~ /\.h$/ ? "" : "*")
        text = text (i > 1 ? ", " : "") e
    }
    return from " may include only " text
}
FNR == NR {
    first = 1
    if ($0 !~ /^[ \t]/) {
        rowFolder = $1
        folders[++folderCount] = rowFolder
        row[rowFolder] = ""
        first = 2
    }
    for (i = first; i <= NF; ++i) {
        if ($i == "-") continue
        if (mode != "edges" && pointsUp(rowFolder, $i)) {
            printf "the row of %s allows %s, whose row is not below it: a floor of the editor includes only floors below it\n", rowFolder, $i
            broken++
        }
        row[rowFolder] = row[rowFolder] (row[rowFolder] == "" ? "" : " ") $i
    }
    next
}
FNR == 1 {
    from = folderOf(FILENAME)
    if (from == "" && mode != "edges") {
        printf "%s: lies in a folder that has no row in the ladder\n", FILENAME
        broken++
    }
}
# Quoted includes, and bracketed ones that name a folder of the ladder (the
# others are system, library and Qt headers).
from != "" && /^[ \t]*#[ \t]*include[ \t]*["<]/ {
    line = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
    bracketed = substr(line, 1, 1) == "<"
    line = substr(line, 2)
    stop = index(line, bracketed ? ">" : "\"")
    if (stop == 0) next
    path = substr(line, 1, stop - 1)
    to = folderOf(path)
    if (bracketed && to == "") next
    shown = bracketed ? "<" path ">" : "\"" path "\""
    if (mode == "edges") {
        if (to != "" && to != from) edges[from " -> " to]++
        next
    }
    if (to == "") {
        # The editor may include a header beside the file (and the ones Qt
        # generates there); engine includes always name their folder.
        if ((from == "editor" || index(from, "editor/") == 1) && index(path, "/") == 0) next
        printf "%s:%d: includes %s: an include names its folder from the repository root\n", FILENAME, FNR, shown
        broken++
        next
    }
    if (!allowed(from, to, path)) {
        printf "%s:%d: includes %s: %s\n", FILENAME, FNR, shown, ruleText(from)
        broken++
    }
}
END {
    if (mode == "edges") {
        for (e in edges) printf "%-40s %d\n", e, edges[e]
        exit 0
    }
    if (broken > 0) {
        printf "%d place(s) break the folder ladder (see docs/architecture.md)\n", broken
        exit 1
    }
}
' <(printf '%s\n' "$rules") "${files[@]}" | { if [[ "$mode" == edges ]]; then LC_ALL=C sort; else cat; fi; }
exit "${PIPESTATUS[0]}"
