#!/usr/bin/env bash
# Runs examples/first_export as a user would and checks what it leaves.
#
#   check_first_export.sh movie|project|refusals EXAMPLE FIXTURES EXAMPLES
#
# movie     the example's own project on generated media: an H.264 + AAC
#           movie of the project's length, the title drawn in its frame
# project   the stored project examples/title_card.json, exported likewise
# refusals  a missing input, an unreadable project and an unwritable movie
#           path: exit code 1 and one line naming the file, no movie
# cancel    Ctrl-C while it exports: exit code 1, "export cancelled", no movie
# stored    examples/stored_clips.json, whose paths are relative: read from
#           the folder of its files it exports them all (the cut in grey, the
#           transition, the picture, the title, the sound); read from another
#           folder it finds none of them and names each one
set -euo pipefail
check="$1"
example="$2"
fixtures="$3"
examples="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# probe movie entries [streams]
probe() {
    ffprobe -v error ${3:+-select_streams "$3"} -show_entries "$2" -of default=noprint_wrappers=1:nokey=1 "$1"
}

# The streams of the movie, one "type codec" a line, video first.
streams() {
    ffprobe -v error -show_entries stream=codec_type,codec_name -of csv=p=0 "$1" |
        awk -F, '{print $2 " " $1}' | sort -r | tr '\n' ' '
}

# The number of near-white pixels in the 600x120 box around the picture's
# centre, where the title stands, in the frame at the given second.
titlePixels() {
    ffmpeg -v error -ss "$2" -i "$1" -frames:v 1 -vf crop=600:120:340:300 -f rawvideo -pix_fmt rgb24 - |
        od -An -v -tu1 |
        awk '{ for (i = 1; i <= NF; ++i) { v[n % 3] = $i; if (n % 3 == 2 && v[0] > 200 && v[1] > 200 && v[2] > 200) ++white; ++n } }
             END { print white + 0 }'
}

# movie streams frames seconds title-second
expectMovie() {
    local movie="$1" wanted="$2" frames="$3" seconds="$4" at="$5"
    [[ -s "$movie" ]] || { fail "no movie at $movie"; return; }
    local seen
    seen="$(streams "$movie")"
    [[ "$seen" == "$wanted" ]] || fail "streams are '$seen', not '$wanted'"
    local count
    count="$(probe "$movie" stream=nb_frames v:0)"
    [[ "$count" == "$frames" ]] || fail "the video has $count frames, not $frames"
    local length
    length="$(probe "$movie" format=duration)"
    awk -v l="$length" -v s="$seconds" 'BEGIN { exit !(l > s - 0.05 && l < s + 0.1) }' ||
        fail "the movie lasts $length s, not $seconds s"
    local white
    white="$(titlePixels "$movie" "$at")"
    ((white > 3000)) || fail "only $white white pixels where the title stands at $at s"
}

case "$check" in
movie)
    "$example" "$fixtures/export_av_clip.mp4" "$fixtures/template_wide.png" "$fixtures/export_tone.wav" \
        "$examples/crossfade" "$work/first.mp4" >"$work/out" || fail "exit code $?: $(cat "$work/out")"
    expectMovie "$work/first.mp4" "video h264 audio aac " 75 3.0 2.8
    ;;
project)
    "$example" --project "$examples/title_card.json" "$work/card.mp4" >"$work/out" ||
        fail "exit code $?: $(cat "$work/out")"
    expectMovie "$work/card.mp4" "video h264 " 50 2.0 1.5
    ;;
refusals)
    printf 'not a project' >"$work/broken.json"
    # arguments | the line the example gives
    cases=(
        "$work/absent.mp4 $fixtures/template_wide.png $fixtures/export_tone.wav $examples/crossfade $work/a.mp4|cannot use '$work/absent.mp4' as a video"
        "$fixtures/export_av_clip.mp4 $fixtures/template_wide.png $fixtures/export_tone.wav $work $work/b.mp4|cannot use '$work' as a transition package"
        "--project $work/broken.json $work/c.mp4|'$work/broken.json' holds no project"
        "$fixtures/export_av_clip.mp4 $fixtures/template_wide.png $fixtures/export_tone.wav $examples/crossfade $work/no/such/folder/d.mp4|cannot write the movie '$work/no/such/folder/d.mp4' (No such file or directory)"
    )
    for entry in "${cases[@]}"; do
        IFS='|' read -r arguments line <<<"$entry"
        status=0
        # shellcheck disable=SC2086
        "$example" $arguments >"$work/out" 2>"$work/err" || status=$?
        [[ $status -eq 1 ]] || fail "exit code $status for: $arguments"
        mine="$(grep '^first_export: ' "$work/err" || true)"
        [[ "$mine" == "first_export: $line" ]] || fail "for '$arguments' the example said '$mine', not '$line'"
    done
    [[ -z "$(find "$work" -name '*.mp4')" ]] || fail "a refused run left a movie: $(find "$work" -name '*.mp4')"
    ;;
cancel)
    "$example" "$fixtures/export_av_clip.mp4" "$fixtures/template_wide.png" "$fixtures/export_tone.wav" \
        "$examples/crossfade" "$work/cancelled.mp4" >"$work/out" 2>"$work/err" &
    pid=$!
    # Once the progress shows, the export runs and Ctrl-C reaches its callback.
    for ((i = 0; i < 1000; ++i)); do
        grep -q 'exporting' "$work/out" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.01
    done
    kill -INT "$pid" 2>/dev/null || true
    status=0
    wait "$pid" || status=$?
    [[ $status -eq 1 ]] || fail "exit code $status after Ctrl-C"
    mine="$(grep '^first_export: ' "$work/err" || true)"
    [[ "$mine" == "first_export: export cancelled" ]] || fail "after Ctrl-C the example said '$mine'"
    [[ ! -e "$work/cancelled.mp4" ]] || fail "a cancelled export left its movie"
    ;;
stored)
    mkdir -p "$work/files" "$work/elsewhere"
    for file in export_av_clip.mp4 template_wide.png export_tone.wav; do ln -s "$fixtures/$file" "$work/files/$file"; done
    ln -s "$examples/crossfade" "$work/files/crossfade"
    (cd "$work/files" && "$example" --project "$examples/stored_clips.json" "$work/stored.mp4") >"$work/out" 2>&1 ||
        fail "exit code $?: $(cat "$work/out")"
    expectMovie "$work/stored.mp4" "video h264 audio aac " 100 4.0 3.0
    # The cut shows its material in grey before the transition.
    centre="$(ffmpeg -v error -ss 0.5 -i "$work/stored.mp4" -frames:v 1 -vf crop=200:200:540:260,scale=1:1 \
        -f rawvideo -pix_fmt rgb24 - | od -An -tu1 | xargs)"
    read -r red green blue <<<"$centre"
    ((red == green && green == blue)) || fail "the cut's centre at 0.5 s is ($centre), not grey"
    # From another folder the relative paths name nothing: the clips keep
    # their files (a line names each), and the export is refused naming the
    # first one, with no movie made.
    if (cd "$work/elsewhere" && "$example" --project "$examples/stored_clips.json" "$work/lost.mp4") \
        >"$work/out" 2>&1; then
        fail "from another folder the export went ahead: $(cat "$work/out")"
    fi
    [[ ! -e "$work/lost.mp4" ]] || fail "a refused export left $work/lost.mp4"
    grep -q "cannot write the movie '$work/lost.mp4' (export_av_clip.mp4)" "$work/out" ||
        fail "from another folder, the refusal does not name the missing clip: $(cat "$work/out")"
    for file in export_av_clip.mp4 template_wide.png; do
        grep -q "Media file $file cannot be opened; its track keeps it" "$work/out" ||
            fail "read from another folder, no line names $file"
    done
    grep -q "texture 0 ('crossfade')" "$work/out" || fail "read from another folder, no line names crossfade"
    grep -q "audio file 'export_tone.wav' is not there; its track is kept" "$work/out" ||
        fail "read from another folder, no line names the sound"
    ;;
*)
    echo "unknown check $check" >&2
    exit 2
    ;;
esac

if ((failures > 0)); then
    echo "$failures check(s) of first_export failed"
    exit 1
fi
echo "first_export $check: all checks passed"
