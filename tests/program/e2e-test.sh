#!/usr/bin/env bash
# The program tried as a new user would: a first start with an empty
# configuration on a virtual display, driven by real pointer and key events.
#   e2e-test.sh <Reelwick> <output folder>
# Each step names itself; a failing step leaves its screenshot and the
# program's log in the output folder and says which step it was.
set -euo pipefail
program="$(realpath "$1")"
out="$2"
if [[ -z "${KY_PROGRAM_ON_DISPLAY:-}" ]]; then
    export KY_PROGRAM_ON_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.log
# KY_E2E_TRACE=1 traces every command with the run's second.
if [[ -n "${KY_E2E_TRACE:-}" ]]; then
    PS4='+ ${SECONDS}s '
    set -x
fi
work="$(mktemp -d)"
pid=
cleanup() {
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A new user's first start: nothing configured, nothing in the data folders.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
export XDG_CACHE_HOME="$work/home/cache" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb QT_NO_GLIB=1
export ASAN_OPTIONS="${ASAN_OPTIONS:-strict_string_checks=0}"
# Under AddressSanitizer: Mesa unloads its driver when the program's display
# closes, before the leak check, and what the driver's own globals still
# held then looks leaked. Loaded from the start, the driver stays to the end
# (the sanitizer's runtime must still come first).
preload=""
asan_runtime="$(ldd "$program" | awk '/libasan/ { print $3 }')"
if [[ -n "$asan_runtime" ]]; then
    preload="$asan_runtime $(find /usr/lib/x86_64-linux-gnu/dri -name swrast_dri.so -print -quit)"
fi

step=""
window=""
wx=0 wy=0
begin() {
    step="$1"
    echo "step: $step ($SECONDS s)"
    # For working on a step by hand: the run holds before it, the program open.
    if [[ "${KY_E2E_HOLD_AT:-}" == "$step" ]]; then
        echo "  held (pid $pid, window $window at $wx,$wy on $DISPLAY)"
        sleep infinity
    fi
}
fail() {
    local name="${step// /-}"
    import -window root "$out/$name.png" 2>/dev/null || true
    cp "$work/log" "$out/$name.log" 2>/dev/null || true
    [[ -n "${KY_E2E_DEBUG:-}" ]] && cp "$work"/*.png "$work"/export*/*.mp4 "$clip" "$out/" 2>/dev/null || true
    echo "FAIL in step \"$step\": $*" >&2
    echo "  screenshot $out/$name.png, log $out/$name.log" >&2
    exit 1
}

# Polls a condition (a command) until it holds, for at most $1 seconds.
within() {
    local seconds="$1"
    shift
    local end=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.2
    done
}

shot() { import -window root "$work/screen.png"; }
# The colour of the picture $1 at x y, as "r g b" (0-255).
pixel_in() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- |
        sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}
# Whether the pixel of the screen at window coordinates x y is the colour
# r g b within 16 per channel.
near() { near_in "$work/screen.png" "$((wx + $1))" "$((wy + $2))" "$3" "$4" "$5"; }
# The same for the picture $1 at x y.
near_in() {
    local got
    read -r -a got <<<"$(pixel_in "$1" "$2" "$3")"
    ((${#got[@]} == 3)) || return 1
    local i want=("$4" "$5" "$6")
    for i in 0 1 2; do
        local d=$((got[i] - want[i]))
        ((d < 0)) && d=$((-d))
        ((d <= 16)) || return 1
    done
}
shows() { shot && near "$@"; }
lacks() { shot && ! near "$@"; }
# Saves the screen's rectangle x y w h (window coordinates) as $5.png.
region() {
    convert "$work/screen.png" -crop "${3}x$4+$((wx + $1))+$((wy + $2))" +repage "$work/$5.png"
}
# Whether two saved rectangles differ in more than a few pixels.
differ() {
    local pixels
    pixels="$(compare -metric AE -fuzz 6% "$work/$1.png" "$work/$2.png" null: 2>&1 || true)"
    # The count may come as 1.03e+06.
    awk -v n="${pixels%% *}" 'BEGIN { exit !(n + 0 > 20) }'
}
# Whether the screen's rectangle x y w h now differs from the one saved as
# $5, saving it as $6.
changed() {
    shot && region "$1" "$2" "$3" "$4" "$6" && differ "$5" "$6"
}
# A move with --sync to where the pointer already is waits for a motion
# that never comes (xdotool gives up after 15 s): click in place then.
click() {
    local x=$((wx + $1)) y=$((wy + $2)) X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell)"
    ((X == x && Y == y)) || xdotool mousemove --sync "$x" "$y"
    xdotool click 1
}
# Once the dialog titled $1 shows, types $2 into it and Enter; it closes.
answer_dialog() {
    timeout 10 xdotool search --sync --onlyvisible --name "^$1" >/dev/null || fail "no dialog \"$1\""
    sleep 0.5
    xdotool type --delay 20 "$2"
    xdotool key Return
    within 10 bash -c "! xdotool search --onlyvisible --name '^$1' >/dev/null" || fail "the dialog \"$1\" stays open"
}
# A drag with the pointer moving in steps, as a hand does, so that the
# toolkit sees the drag start and the drop target see it enter.
drag() {
    local x0=$((wx + $1)) y0=$((wy + $2)) x1=$((wx + $3)) y1=$((wy + $4)) i
    xdotool mousemove --sync "$x0" "$y0" mousedown 1
    for i in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove --sync $((x0 + (x1 - x0) * i / 10)) $((y0 + (y1 - y0) * i / 10))
        sleep 0.05
    done
    sleep 0.2
    xdotool mouseup 1
}

# A 2 s clip with a tone and four coloured quadrants, in a folder whose name
# holds a blank and a Chinese character.
media="$work/media/my 视频"
mkdir -p "$media"
clip="$media/quadrants.mp4"
ffmpeg -v error -y \
    -f lavfi -i "color=red:s=960x540:d=2:r=25[a];color=0x00ff00:s=960x540:d=2:r=25[b];color=blue:s=960x540:d=2:r=25[c];color=yellow:s=960x540:d=2:r=25[d];[a][b]hstack[t];[c][d]hstack[u];[t][u]vstack" \
    -f lavfi -i "sine=frequency=440:duration=2:sample_rate=48000" \
    -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$clip"
# A 1280x720 25 fps clip with a 500 Hz tone and four other colours: magenta,
# cyan, white and grey quadrants.
wide="$media/wide.mp4"
ffmpeg -v error -y \
    -f lavfi -i "color=magenta:s=640x360:d=2:r=25[a];color=cyan:s=640x360:d=2:r=25[b];color=white:s=640x360:d=2:r=25[c];color=0x808080:s=640x360:d=2:r=25[d];[a][b]hstack[t];[c][d]hstack[u];[t][u]vstack" \
    -f lavfi -i "sine=frequency=500:duration=2:sample_rate=48000" \
    -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$wide"
# Files no reader reads: an empty clip.mp4, and 300 kB of noise named
# noise.mov (the same bytes every run).
: >"$media/clip.mp4"
python3 -c 'import random, sys; random.seed(57); sys.stdout.buffer.write(random.randbytes(300 * 1024))' \
    >"$media/noise.mov"

begin "start and first screen"
(cd "$media" && exec env ${preload:+LD_PRELOAD="$preload"} "$program") >"$work/log" 2>&1 &
pid=$!
window="$(timeout 10 xdotool search --sync --onlyvisible --class '^Reelwick$')" ||
    fail "no main window within 10 s"
window="${window%%$'\n'*}"
eval "$(xdotool getwindowgeometry --shell "$window")"
wx=$X wy=$Y
echo "  main window at $wx,$wy, ${WIDTH}x$HEIGHT"
((WIDTH == 1100 && HEIGHT == 720)) || fail "the main window is ${WIDTH}x$HEIGHT, not 1100x720"
# The library's first category, its first tile: the first-run library's red picture.
within 10 shows 188 150 255 0 0 || fail "no first tile in the library's first category"

begin "import through upload"
click 518 72
# The dialog opens in the program's working folder on a first start, here
# the clips': typed text reaches the dialog reliably only in Latin letters
# (xdotool types other characters by remapping a key for each).
answer_dialog 图片视频或音频 '"quadrants.mp4" "wide.mp4" "clip.mp4" "noise.mov"'

begin "broken files refused at import"
# Once the readable clips are in, one box names the files that are not, and
# the log names each of them.
timeout 10 xdotool search --sync --onlyvisible --name "^文件无法读取" >/dev/null || fail "no box of the refused files"
for name in clip.mp4 noise.mov; do
    grep -q "$name cannot be read and is not added" "$work/log" || fail "the log does not name $name"
done
sleep 0.5
xdotool key Return
within 10 bash -c "! xdotool search --onlyvisible --name '^文件无法读取' >/dev/null" || fail "the box stays open"
# The video category: the first-run library's video, then the two imported
# clips, and no tile for the files refused.
click 174 72
within 10 shows 300 130 255 0 0 && near 410 130 0 255 0 && near 300 170 0 0 255 && near 410 170 255 255 0 ||
    fail "no tile of the imported clip"
within 10 shows 131 248 255 0 255 && near 245 248 0 255 255 && near 131 288 255 255 255 && near 245 288 128 128 128 ||
    fail "no tile of the imported 720p clip"

begin "drag to the timeline"
drag 357 150 205 490
# The clip's first frame fills the preview's 16:9 picture: its four colours
# at the centres of its quadrants.
within 10 shows 704 132 255 0 0 || fail "the preview does not show the clip"
near 950 132 0 255 0 && near 704 270 0 0 255 && near 950 270 255 255 0 ||
    fail "the preview does not show the four colours at frame 0"

begin "text and filter"
# The preview's middle, where the default text shows.
text_area=(781 190 92 24)
region "${text_area[@]}" without-text
click 78 112
# The text category: its default text, a bubble text below it.
within 10 shows 357 270 64 128 255 || fail "no text tiles"
drag 357 163 205 475
# A text track above the clip's, the text clip at its start.
within 10 shows 215 527 105 97 57 || fail "no text clip at the timeline's start"
within 10 changed "${text_area[@]}" without-text default-text || fail "the preview shows no text"
click 78 192
# The first filter's tile: the library's sample still through its warm look.
within 10 shows 357 150 146 140 137 || fail "no filter tiles"
drag 357 150 205 480
# A filter track between the two, the filter clip at its start; the preview
# no longer shows the clip's plain colours.
within 10 shows 215 572 12 59 105 || fail "no filter clip at the timeline's start"
within 10 lacks 704 270 0 0 255 ||
    fail "the filter does not change the preview"
# Zoomed in to 50 px a second, the filter's 5 s are wide enough to take it
# by its right edge (selected first) and trim it to the clip's first second.
for i in 1 2 3 4 5 6; do click 1060 399; done
within 5 shows 445 572 12 59 105 || fail "the zoomed timeline does not show the filter 5 s long"
click 225 572
drag 449 572 250 572
within 5 lacks 300 572 12 59 105 && lacks 300 572 30 144 255 ||
    fail "the filter is not trimmed to 1 s"
# Selected, the text shows its handles; the preview's text area as it is
# then is what the typed word must change.
click 220 527
sleep 1
shot
region "${text_area[@]}" selected-text
click 275 150
xdotool key ctrl+a
xdotool type --delay 20 "Hello"
xdotool key Return
within 10 changed "${text_area[@]}" selected-text typed-text || fail "the preview does not show the typed word"

begin "play and pause"
# The time shown under the preview, and the timeline's pointer near its start.
time_area=(559 355 140 14)
pointer_area=(195 680 300 20)
shot
region "${time_area[@]}" time-before
region "${pointer_area[@]}" pointer-before
picture_area=(581 63 492 277)
region "${picture_area[@]}" picture-before
click 860 362
within 5 changed "${time_area[@]}" time-before time-playing || fail "the time does not move"
within 5 changed "${pointer_area[@]}" pointer-before pointer-playing || fail "the time pointer does not move"
# Past the filter's second the clip shows as it is, past its 2 s the black
# behind it.
within 5 changed "${picture_area[@]}" picture-before picture-playing || fail "the preview's picture does not change"
# Paused, the time stops: on a busy machine a frame drawn before the pause
# may still reach the label, so it is taken once it has held for 0.4 s.
paused_still() {
    shot && region "${time_area[@]}" time-paused && region "${pointer_area[@]}" pointer-paused &&
        sleep 0.4 && ! changed "${time_area[@]}" time-paused time-settling
}
click 860 362
within 3 paused_still || fail "the time does not stop after the pause"
sleep 1
! changed "${time_area[@]}" time-paused time-later || fail "the time moves on after the pause"
! changed "${pointer_area[@]}" pointer-paused pointer-later || fail "the time pointer moves on after the pause"

# Exports the project through the top bar into the folder $1; sets movie.
export_into() {
    local folder="$1"
    mkdir -p "$folder"
    click 1050 25
    answer_dialog 选择导出的文件夹 "$folder"
    within 10 progress_shown || fail "no progress shown"
    within 120 progress_gone || fail "the progress stays open"
    local movies=("$folder"/*)
    ((${#movies[@]} == 1)) || fail "the export folder holds ${#movies[@]} files"
    movie="${movies[0]}"
    [[ "$(basename "$movie")" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{2}-[0-9]{2}-[0-9]{2}\.mp4$ ]] ||
        fail "the movie is called $(basename "$movie")"
}
# The progress shows in a window of its own, named as the program (tool
# tips and menus have no name), until the export ends.
# A window that closes while xdotool walks the window tree makes it stop with
# an X error: then nothing is known (2), and the poll asks again.
progress_state() {
    local id ids
    ids="$(xdotool search --onlyvisible --class '^Reelwick$' 2>"$work/xdotool.err")"
    grep -q "X Error" "$work/xdotool.err" && return 2
    for id in $ids; do
        [[ "$id" != "$window" && "$(xdotool getwindowname "$id" 2>/dev/null)" == Reelwick ]] && return 0
    done
    return 1
}
progress_shown() { progress_state; }
progress_gone() {
    local state=0
    progress_state || state=$?
    ((state == 1))
}
probe() { ffprobe -v error -select_streams "$1" -show_entries "stream=$2" -of default=nw=1:nk=1 "$movie"; }
# The movie's frame at $1 seconds as $2.png.
frame_at() { ffmpeg -v error -y -ss "$1" -i "$movie" -frames:v 1 "$work/$2.png"; }
# Whether the frame $1 shows the clip's four colours at its quadrants' centres
# (the clip fills the 1920x1080 picture).
four_colours() {
    local x y want i=0
    local -a wants=("255 0 0" "0 255 0" "0 0 255" "255 255 0")
    for y in 270 810; do
        for x in 480 1440; do
            want=(${wants[i]})
            i=$((i + 1))
            near_in "$work/$1.png" "$x" "$y" "${want[@]}" || return 1
        done
    done
}
# The RMS level in dB of the movie's sound from $1 for $2 seconds, after the
# filter $3 (or none).
level() {
    ffmpeg -v info -ss "$1" -t "$2" -i "$movie" -vn -af "${3:+$3,}astats=measure_perchannel=none" -f null - 2>&1 |
        sed -n 's/.*RMS level dB: *\([-0-9.a-z]*\).*/\1/p' | tail -1
}
# Whether the number $1 lies within $3 of $2.
close_to() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !(a - b <= d && b - a <= d) }'; }

# Whether the movie's frame $1 shows the portrait clip's four colours at the
# centres of its quadrants, the clip's box being x $2, y $3, w $4, h $5 in
# the movie's pixels, and black at the points given after them ("x y" each).
portrait_in() {
    local picture="$1" x="$2" y="$3" w="$4" h="$5" i=0 point
    shift 5
    local -a wants=("255 128 0" "128 0 255" "0 128 128" "255 128 192")
    for point in "$((x + w / 4)) $((y + h / 4))" "$((x + 3 * w / 4)) $((y + h / 4))" \
        "$((x + w / 4)) $((y + 3 * h / 4))" "$((x + 3 * w / 4)) $((y + 3 * h / 4))"; do
        near_in "$work/$picture.png" $point ${wants[i]} || return 1
        i=$((i + 1))
    done
    for point in "$@"; do
        near_in "$work/$picture.png" $point 0 0 0 || return 1
    done
}
# Picks the viewer's aspect choice by its row in the open list (0 16:9,
# 2 1:1, 4 9:16).
choose_aspect() {
    click 1052 361
    sleep 0.5
    click 1042 $((382 + 17 * $1))
    sleep 1
}
# A 1080x1920 phone clip, imported and laid after the 720p clip, fills the
# movie's picture once the viewer's aspect choice is 9:16, fits a 1:1 one
# and, back at 16:9, lies as it did when laid; the clip goes again after.
aspect_change_step() {
    begin "aspect change with a portrait clip"
    ffmpeg -v error -y \
        -f lavfi -i "color=0xff8000:s=540x960:d=2:r=25[a];color=0x8000ff:s=540x960:d=2:r=25[b];color=0x008080:s=540x960:d=2:r=25[c];color=0xff80c0:s=540x960:d=2:r=25[d];[a][b]hstack[t];[c][d]hstack[u];[t][u]vstack" \
        -c:v libx264 -pix_fmt yuv420p "$media/portrait.mp4"
    click 78 72
    click 174 72
    click 518 72
    answer_dialog 图片视频或音频 '"portrait.mp4"'
    # The video category's fourth tile, laid on the media row past the 720p
    # clip's 2 s: the movie shows it at 3.2 s.
    within 10 shows 300 248 255 128 0 && near 414 288 255 128 192 || fail "no tile of the portrait clip"
    # Where the clip's bar goes, right of where the pointer goes when the bar
    # is clicked.
    local bar=(375 565 35 30)
    shot
    region "${bar[@]}" row-before
    drag 357 268 330 580
    within 10 changed "${bar[@]}" row-before row-with-portrait || fail "no portrait clip on the media row"
    choose_aspect 4
    # The preview's picture is tall: the 720p clip at the time pointer fits
    # its middle, the wide picture's left part is gone.
    within 10 shows 787 179 255 0 255 && lacks 600 100 255 0 255 || fail "the preview is not 9:16"
    export_into "$work/export-tall"
    [[ "$(probe v width),$(probe v height)" == 1080,1920 ]] || fail "the 9:16 movie is not 1080 by 1920"
    frame_at 3.2 tall
    portrait_in tall 0 0 1080 1920 || fail "the portrait clip does not fill the 9:16 movie"
    choose_aspect 2
    export_into "$work/export-square"
    [[ "$(probe v width),$(probe v height)" == 1080,1080 ]] || fail "the 1:1 movie is not 1080 by 1080"
    frame_at 3.2 square
    portrait_in square 236 0 607 1080 "150 540" "930 540" || fail "the portrait clip does not fit the 1:1 movie"
    choose_aspect 0
    export_into "$work/export-wide-again"
    [[ "$(probe v width),$(probe v height)" == 1920,1080 ]] || fail "the 16:9 movie is not 1920 by 1080"
    frame_at 3.2 wide-again
    portrait_in wide-again 656 0 607 1080 "600 540" "1320 540" ||
        fail "back at 16:9 the portrait clip does not lie as it was laid"
    click 360 580
    click 30 399
    sleep 1
    ! changed "${bar[@]}" row-before row-after || fail "the portrait clip is still on the timeline"
}

begin "export"
export_into "$work/export"
with_filter="$movie"
[[ "$(probe v codec_name)" == h264 ]] || { ffprobe "$movie" >&2 || true; fail "the pictures are not H.264"; }
[[ "$(probe v width),$(probe v height)" == 1920,1080 ]] || fail "the pictures are not 1920 by 1080"
[[ "$(probe v r_frame_rate)" == 25/1 ]] || fail "the frame rate is $(probe v r_frame_rate)"
# The project ends with the text, at 5 s: 125 frames.
[[ "$(probe v nb_frames)" == 125 ]] || fail "the movie has $(probe v nb_frames) frames, not 125"
[[ "$(probe a codec_name)" == aac ]] || fail "no AAC sound"
# The sound lasts as long as the pictures, to within one AAC block.
video_length="$(probe v duration)" audio_length="$(probe a duration)" rate="$(probe a sample_rate)"
close_to "$audio_length" "$video_length" "$(awk -v r="$rate" 'BEGIN { print 1024 / r }')" ||
    fail "the sound lasts $audio_length s, the pictures $video_length s"
# Past the filter's second the clip shows as it is.
frame_at 1.5 past-filter
four_colours past-filter || fail "a frame past the filter does not show the four colours"
# Past the clip's end: black but for the word in the middle.
frame_at 3 past-clip
corner="$(convert "$work/past-clip.png" -crop 200x200+0+0 -format '%[fx:int(255*maxima)]' info:)"
((corner <= 16)) || fail "a frame past the clip is not black ($corner in a corner)"
word="$(convert "$work/past-clip.png" -crop 400x120+760+480 -threshold 60% -format '%[fx:mean>0.002]' info:)"
((word == 1)) || fail "a frame past the clip does not show the word"
# The clip's tone while the clip plays, at the clip's own level (a new
# clip's row plays it as it is): the whole level within 1 dB, and all of it
# near 440 Hz; silence after the clip.
sounds_at_own_level() {
    local source="$1" hertz="$2" want got tone
    want="$(movie="$source" level 0.2 1.6)"
    got="$(level 0.2 1.6)"
    close_to "$got" "$want" 1 || fail "the sound is at $got dB, not at the clip's $want dB"
    tone="$(level 0.2 1.6 "bandpass=f=$hertz:width_type=q:w=8")"
    close_to "$tone" "$want" 1 || fail "the sound is not the clip's tone ($tone dB near $hertz Hz)"
}
sounds_at_own_level "$clip" 440
after="$(level 2.5 2)"
[[ "$after" == -inf ]] || close_to "$after" -200 130 || fail "the sound after the clip is at $after dB"

begin "second export without the filter"
# The filter clip, selected, goes through the timeline's delete command; its
# track goes with it, the clip's moves up.
click 225 572
click 30 399
# The clip's dark red corner, now on the filter's row, looked at on both
# sides of x 225: the time pointer, two pixels wide, stands where the pause
# left it (about half a second in, x 220 to 230) and may cover one of them.
clip_moved_up() { shows 210 572 104 0 0 || near 238 572 104 0 0; }
within 5 clip_moved_up || fail "the filter clip is still on the timeline"
export_into "$work/export-2"
frame_at 0 without-filter-0
four_colours without-filter-0 || fail "frame 0 does not show the four colours"
movie="$with_filter"
frame_at 0 with-filter-0
differ with-filter-0 without-filter-0 || fail "the filter's span looks the same without the filter"

begin "the 720p clip fitted"
# The first clip, selected, goes through the delete command, and with it
# its row; the 720p clip takes its place at the timeline's start.
click 225 572
click 30 399
within 5 lacks 704 132 255 0 0 || fail "the first clip is still in the preview"
# The media category's video tab, its third tile.
click 78 72
click 174 72
within 10 shows 131 248 255 0 255 || fail "no tile of the 720p clip in the media category"
drag 188 268 205 572
# In the preview and in the movie the clip fills the 16:9 picture: its
# colours at the centres of its quadrants and in the picture's corners.
within 10 shows 704 132 255 0 255 || fail "the preview does not show the 720p clip"
near 950 132 0 255 255 && near 704 270 255 255 255 && near 950 270 128 128 128 ||
    fail "the preview does not show the 720p clip's quadrants where the picture's are"
near 586 68 255 0 255 && near 1067 334 128 128 128 || fail "the 720p clip does not fill the preview's picture"
export_into "$work/export-3"
frame_at 1 wide-1
wide_colours() {
    local -a at=("480 270 255 0 255" "1440 270 0 255 255" "480 810 255 255 255" "1440 810 128 128 128"
        "24 24 255 0 255" "1895 24 0 255 255" "24 1055 255 255 255" "1895 1055 128 128 128")
    local point
    for point in "${at[@]}"; do
        near_in "$work/$1.png" $point || return 1
    done
}
wide_colours wide-1 || fail "the 720p clip does not fill the movie's frame"

begin "the 720p clip's sound at its own level"
sounds_at_own_level "$wide" 500

# Played and paused, the preview keeps the picture it shows through a click
# on a clip and a slider's move, and the pointer and the time tell the same
# time. A clip whose white bar moves 75 pixels of its 960 a second tells the
# time it shows; the pointer's place on the timeline (50 pixels a second
# from x 200) tells the project's time.
paused_picture_stays() {
    begin "play, pause, a click and a slider keep the paused picture"
    ffmpeg -v error -y -f lavfi -i "color=c=0xc828a0:s=960x540:r=25:d=6" \
        -f lavfi -i "color=c=white:s=40x540:r=25:d=6" \
        -filter_complex "[0][1]overlay=x=75*t:y=0:shortest=1" -c:v libx264 -pix_fmt yuv420p "$media/bar.mp4"
    click 78 72
    click 174 72
    click 518 72
    answer_dialog 图片视频或音频 '"bar.mp4"'
    # Its tile, wherever the list shows it: the first run of 30 pixels of the
    # clip's colour in the list.
    local tile=()
    bar_tile() {
        shot
        tile=($(convert "$work/screen.png" -crop "340x280+$((wx + 100))+$((wy + 100))" -depth 8 txt:- |
            awk -F'[,:() ]+' 'NR > 1 {
                near = $3 >= 184 && $3 <= 216 && $4 >= 24 && $4 <= 56 && $5 >= 144 && $5 <= 176
                run = near && $2 == y && $1 == x + 1 ? run + 1 : (near ? 1 : 0)
                x = $1; y = $2
                if (run == 30) { print $1 + 100 - 15, $2 + 100; exit }
            }'))
        ((${#tile[@]} == 2))
    }
    within 10 bar_tile || fail "no tile of the bar clip"
    # Onto the media row, after the 720p clip.
    drag "${tile[0]}" "${tile[1]}" 330 572
    within 10 lacks 400 580 30 30 30 || fail "no bar clip on the timeline"
    # The clip's time by its bar, across the preview's top row, and the
    # pointer's time, from the screen last taken.
    bar_time() {
        convert "$work/screen.png" -crop "492x1+$((wx + 581))+$((wy + 70))" -depth 8 txt:- |
            awk -F'[,:() ]+' 'NR > 1 && $3 > 200 && $4 > 200 && $5 > 200 { if (f == "") f = $1; l = $1 }
                END { if (f == "") print "none"; else printf "%.3f\n", ((f + l + 1) / 2 * 960 / 492 - 20) / 75 }'
    }
    pointer_time() {
        convert "$work/screen.png" -crop "900x1+$((wx + 200))+$((wy + 700))" -depth 8 txt:- |
            awk -F'[,:() ]+' 'NR > 1 && $3 > 100 { s += $1; n++ }
                END { if (!n) print "none"; else printf "%.3f\n", (s / n + 0.5) / 50 }'
    }
    # The project's time less the clip's: where the clip starts.
    clip_start() { awk -v p="$(pointer_time)" -v b="$(bar_time)" 'BEGIN { print p - b }'; }
    local label=(559 355 140 14)
    click 350 434
    sleep 1
    shot
    [[ "$(bar_time)" != none ]] || fail "the preview shows no bar after the seek"
    local start seen
    start="$(clip_start)"
    click 860 362
    sleep 2
    click 860 362
    sleep 1
    shot
    region "${label[@]}" paused-time
    local paused_bar paused_pointer
    paused_bar="$(bar_time)" paused_pointer="$(pointer_time)"
    awk -v b="$paused_bar" 'BEGIN { exit !(b > 1.5) }' || fail "the bar stands at $paused_bar s after playing"
    seen="$(clip_start)"
    close_to "$seen" "$start" 0.06 ||
        fail "paused, the picture shows $paused_bar s of the clip, the pointer $paused_pointer s of the project"
    # A click on the clip, then its opacity moved by a page.
    local action
    for action in "click 500 572" "click 300 268"; do
        $action
        sleep 1
        shot
        close_to "$(bar_time)" "$paused_bar" 0.02 ||
            fail "after $action the picture shows $(bar_time) s of the clip, not $paused_bar s"
        close_to "$(pointer_time)" "$paused_pointer" 0.02 || fail "after $action the pointer moved"
        ! changed "${label[@]}" paused-time later-time || fail "after $action the time shown changed"
    done
}

# The 720p clip cut in two with the timeline's cut tool at 1.6 s, as a user
# cuts it: the time pointer put there on the ruler, the clip selected, the
# scissors of the tool bar. The movie's sound goes on across the cut: its
# 500 Hz tone on both sides and no 5 ms of it silent.
cut_clip_sounds_whole() {
    begin "a cut clip sounds whole"
    # The clip at the timeline's start, at 50 px a second from x 201.
    click 225 572
    click 281 445
    click 79 399
    # The part after the cut is no longer the current clip and shows dim;
    # the part before it, still current, bright up to the cut.
    within 5 shows 290 560 105 0 104 && near 272 560 0 255 255 ||
        fail "the cut tool did not cut the clip at 1.6 s"
    export_into "$work/export-cut"
    local report
    report="$(ffmpeg -v error -i "$movie" -t 2 -vn -ac 1 -ar 44100 -f s16le - | python3 -c '
import math, struct, sys
data = sys.stdin.buffer.read()
s = struct.unpack("<%dh" % (len(data) // 2), data)
rate, window = 44100, 220
# Every 5 ms from 10 ms to 1.99 s holds the tone.
for at in range(441, int(1.99 * rate) - window, window):
    level = math.sqrt(sum(v * v for v in s[at:at + window]) / window)
    if level < 500:
        print("silent at %.3f s (RMS %d)" % (at / rate, level))
        break
# The tone on both sides of the cut, from its sign changes.
for first, last in ((1.0, 1.55), (1.65, 1.95)):
    part = s[int(first * rate):int(last * rate)]
    changes = sum(1 for a, b in zip(part, part[1:]) if (a < 0) != (b < 0))
    hertz = changes / 2 / (last - first)
    if abs(hertz - 500) > 10:
        print("%.0f Hz from %.2f to %.2f s" % (hertz, first, last))
')"
    [[ -z "$report" ]] || fail "the cut clip's sound: $report"
}
# A freeze in a clip that another follows on its row, as a user makes it:
# the 720p clip's part after the cut selected, the time pointer put at
# 1.8 s on the ruler, the tool bar's freeze. The still takes 3 s of the row
# and the bar clip after it moves 3 s later: the movie is 75 frames longer,
# shows the still for its 3 s, and the bar clip from its start, its white
# bar at the place of its first half second.
freeze_before_a_clip() {
    begin "a freeze before a following clip"
    export_into "$work/export-before-freeze"
    local before after length
    before="$(probe v nb_frames)"
    click 291 572
    click 291 445
    sleep 0.5
    click 229 399
    sleep 1
    export_into "$work/export-freeze"
    after="$(probe v nb_frames)"
    ((after == before + 75)) || fail "the movie has $after frames after the freeze, not $before + 75"
    frame_at 2.0 still-early
    frame_at 4.4 still-late
    wide_colours still-early && wide_colours still-late || fail "the still does not show for 3 s"
    length="$(probe v duration)"
    # The clip's last 6 s end the movie; half a second in, its bar (80 of
    # the movie's pixels wide) stands from x 75 to 155, light, with the
    # clip's purple on both sides.
    frame_at "$(awk -v d="$length" 'BEGIN { print d - 6 + 0.5 }')" bar-start
    local bar left right
    read -r -a bar <<<"$(pixel_in "$work/bar-start.png" 115 540)"
    read -r -a left <<<"$(pixel_in "$work/bar-start.png" 60 540)"
    read -r -a right <<<"$(pixel_in "$work/bar-start.png" 400 540)"
    ((bar[0] > 200 && bar[1] > 200 && bar[2] > 200 && left[0] > 150 && left[1] < 80 && right[0] > 150 &&
        right[1] < 80)) || fail "the clip after the freeze does not start 3 s later"
}

# The first text clip, at the timeline's start, gets the first bubble and
# the first entrance: in the movie the bubble's plate comes in with the
# words, not there at the first frame, half there half-way through the
# entrance's second, whole after it. Looked at beside the words, where the
# plate stands over the 720p clip's magenta quarter.
bubble_comes_in_with_words() {
    begin "a bubble comes in with its words"
    click 220 527
    click 174 75
    within 10 shows 357 140 32 64 192 || fail "no bubble tiles"
    click 357 140
    click 220 75
    sleep 1
    click 395 200
    sleep 1
    export_into "$work/export-bubble"
    frame_at 0 bubble-0
    frame_at 0.5 bubble-half
    frame_at 1.5 bubble-whole
    near_in "$work/bubble-whole.png" 800 470 32 64 192 || fail "the bubble is not there after the entrance"
    near_in "$work/bubble-0.png" 800 470 255 0 255 || fail "the bubble stands at the first frame, its words not"
    ! near_in "$work/bubble-half.png" 800 470 255 0 255 && ! near_in "$work/bubble-half.png" 800 470 32 64 192 ||
        fail "half-way through the entrance the bubble is not half there"
}

cut_clip_sounds_whole
aspect_change_step
paused_picture_stays
freeze_before_a_clip
bubble_comes_in_with_words

begin "a close during an export, answered no"
# The window asks whether to stop the export and quit; no (Escape) goes on
# exporting, and the movie comes out whole.
mkdir -p "$work/export-closed"
click 1050 25
answer_dialog 选择导出的文件夹 "$work/export-closed"
within 10 progress_shown || fail "no progress shown"
python3 "$(dirname "$0")/close-window.py" "$window"
timeout 10 xdotool search --sync --onlyvisible --name "^正在导出" >/dev/null || fail "the close asks nothing"
sleep 0.3
xdotool key Escape
within 120 progress_gone || fail "the progress stays open"
kill -0 "$pid" 2>/dev/null || fail "the program ended though no was answered"
movie="$(echo "$work/export-closed"/*.mp4)"
[[ -f "$movie" && "$(probe v codec_name)" == h264 ]] || fail "no whole movie after no"

begin "quit"
python3 "$(dirname "$0")/close-window.py" "$window"
for ((i = 0; i < 25; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$pid" 2>/dev/null && fail "the program still runs 5 s after its window was closed"
status=0
wait "$pid" || status=$?
pid=
((status == 0)) || fail "the program exited with $status"

begin "a quiet log"
# Nothing the program does makes Qt complain about its style sheets, and the
# engine's trace lines (a font loaded for every text layout) stay out.
if grep -n "QCssParser" "$work/log" >&2; then
    fail "Qt found faults in the program's style sheets"
fi
if grep -n "TextBuilder: load a font" "$work/log" >&2; then
    fail "the log holds the engine's trace lines"
fi

echo "PASS"
