#!/usr/bin/env bash
# Installs the built engine into a scratch prefix and builds the host of
# examples/installed_host against it, as a project outside the tree does:
# once through find_package(KYEdit) and once through pkg-config kyedit.
# Each build runs the host, which exports a short movie, and the movie is
# read back. The host writes nothing on standard output, and neither may
# the engine, through its start, a song that is no sound and an export.
#
#   check_installed_host.sh BUILD FIXTURES HOST_SOURCE [COMPILER_FLAGS]
#
# BUILD is the engine's build tree (its library already built), FIXTURES
# the generated media, COMPILER_FLAGS what the host is compiled and linked
# with besides (the sanitizer of the engine's build).
set -euo pipefail
build="$1"
fixtures="$2"
source="$3"
flags="${4:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" --component engine >"$work/install.log" ||
    { cat "$work/install.log"; exit 1; }

# What a host finds there: the library, the exported headers alone under one
# include root, the CMake package and the pkg-config file.
for file in lib/libKYEdit.so include/kyedit/Render/Edit/KYZUEditManager.h \
    include/kyedit/Render/Edit/KYEditExport.h lib/cmake/KYEdit/KYEditConfig.cmake \
    lib/cmake/KYEdit/KYEditConfigVersion.cmake lib/pkgconfig/kyedit.pc; do
    [[ -f "$prefix/$file" ]] || fail "the prefix has no $file"
done
others="$(find "$prefix/include" -type f ! -name 'KYZU*.h' ! -name KYEditExport.h)"
[[ -z "$others" ]] || fail "headers besides the exported ones are installed: $others"

# movie streams frames seconds brand
expectMovie() {
    local movie="$1" wanted="$2" frames="$3" seconds="$4" brand="$5"
    [[ -s "$movie" ]] || { fail "no movie at $movie"; return; }
    local seen
    seen="$(ffprobe -v error -show_entries stream=codec_type,codec_name -of csv=p=0 "$movie" |
        awk -F, '{print $2 " " $1}' | sort -r | tr '\n' ' ')"
    [[ "$seen" == "$wanted" ]] || fail "$movie: streams '$seen', not '$wanted'"
    local count
    count="$(ffprobe -v error -select_streams v:0 -show_entries stream=nb_frames -of csv=p=0 "$movie")"
    [[ "$count" == "$frames" ]] || fail "$movie: $count frames, not $frames"
    local length
    length="$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$movie")"
    awk -v l="$length" -v s="$seconds" 'BEGIN { exit !(l > s - 0.05 && l < s + 0.1) }' ||
        fail "$movie lasts $length s, not $seconds s"
    local major
    major="$(ffprobe -v error -show_entries format_tags=major_brand -of csv=p=0 "$movie" | tr -d ' ')"
    [[ "$major" == "$brand" ]] || fail "$movie: brand '$major', not '$brand'"
}

# runHost host song movie: the run succeeds and its standard output is empty.
runHost() {
    local host="$1" song="$2" movie="$3"
    local status=0
    "$host" "$fixtures/export_av_clip.mp4" "$song" "$movie" >"$work/out" 2>"$work/err" || status=$?
    [[ $status -eq 0 ]] || fail "$host exited with $status: $(cat "$work/err")"
    [[ ! -s "$work/out" ]] || fail "$host wrote on standard output: $(head -c 400 "$work/out")"
}

# usesPrefix host: the host loads the installed library.
# ldd's whole output is read first: grep -q at the end of a pipe may stop
# reading before ldd has written, and pipefail then counts ldd's broken pipe.
usesPrefix() {
    local loads
    loads="$(ldd "$1")"
    [[ "$loads" == *"libKYEdit.so => $prefix/lib/libKYEdit.so"* ]] ||
        fail "$1 does not load the installed engine: $(grep KYEdit <<<"$loads")"
}

# Through CMake's package.
cmake -S "$source" -B "$work/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >"$work/configure.log" ||
    { cat "$work/configure.log"; exit 1; }
cmake --build "$work/cmake" >"$work/build.log" || { cat "$work/build.log"; exit 1; }
usesPrefix "$work/cmake/scored_clip"
# A song longer than the pictures is cut at their end: 5 s, 125 frames; a
# ".mov" name makes a QuickTime movie.
runHost "$work/cmake/scored_clip" "$fixtures/clip_tone_10s.wav" "$work/scored.mov"
expectMovie "$work/scored.mov" "video h264 audio aac " 125 5.0 qt

# Through pkg-config, as a plain compiler line.
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
mkdir -p "$work/pc"
# shellcheck disable=SC2046,SC2086
c++ -std=c++17 -Wall -Wextra -Werror $flags "$source/scored_clip.cpp" -o "$work/pc/scored_clip" \
    $(pkg-config --cflags --libs kyedit) -Wl,-rpath,"$(pkg-config --variable=libdir kyedit)" ||
    fail "the host does not build through pkg-config"
if [[ -x "$work/pc/scored_clip" ]]; then
    usesPrefix "$work/pc/scored_clip"
    runHost "$work/pc/scored_clip" "$fixtures/clip_tone_10s.wav" "$work/scored.mp4"
    expectMovie "$work/scored.mp4" "video h264 audio aac " 125 5.0 isom
    # A song that is no sound: the engine's warning names it on standard
    # error, in the engine's line form, and the movie keeps the clips' sound.
    head -c 4000 /dev/zero | tr '\0' Z >"$work/noise.m4a"
    runHost "$work/pc/scored_clip" "$work/noise.m4a" "$work/unscored.mp4"
    expectMovie "$work/unscored.mp4" "video h264 audio aac " 125 5.0 isom
    line='^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3} \[WARN\] \[KYVideoEngineCore\]: '
    grep -qE "${line}Could not open audio input file '$work/noise.m4a'" "$work/err" ||
        fail "no engine line names the song that is no sound: $(cat "$work/err")"
    grep -qE '^[0-9-]{10} [0-9:.]{12} \[INFO\] \[KYVideoEngineCore\]: Logger init$' "$work/err" ||
        fail "the log's first record is not an engine line on standard error"
fi

if ((failures > 0)); then
    echo "$failures check(s) of the installed engine failed"
    exit 1
fi
echo "installed engine: both builds of the host export their movies"
