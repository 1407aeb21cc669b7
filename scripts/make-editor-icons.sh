#!/usr/bin/env bash
# Draws the editor's placeholder icons into editor/resources/ (committed):
# a rounded frame with a short label, grey for a normal icon and the theme
# blue for its "_active" or "_highlight" form. Needs ImageMagick's convert
# and the DejaVu fonts; run it again after changing the list below.
set -euo pipefail
cd "$(dirname "$0")/../editor/resources"

grey='#8c8c8c'
blue='#005cff'

# icon <file> <label> [size]
icon() {
    local file="$1" label="$2" size="${3:-40}" colour="$grey"
    case "$file" in *_active.png | *_highlight.png) colour="$blue" ;; esac
    local far=$((size - 4)) points=$((size * 2 / 5))
    mkdir -p "$(dirname "$file")"
    convert -size "${size}x${size}" xc:none -fill none -stroke "$colour" -strokewidth 2 \
        -draw "roundrectangle 3,3 $far,$far 6,6" -fill "$colour" -stroke none \
        -font DejaVu-Sans-Bold -pointsize "$points" -gravity center -annotate 0 "$label" \
        -strip "PNG32:$file"
}

# pair <folder> <name> <label>: the normal and the active form.
pair() {
    icon "$1/$2.png" "$3"
    icon "$1/$2_active.png" "$3"
}

# The window icon and the font list's mark.
mkdir -p icons
convert -size 32x32 xc:"$blue" -fill white -font DejaVu-Sans-Bold -pointsize 22 -gravity center \
    -annotate 0 R -strip icons/favicon.png
convert icons/favicon.png -define icon:auto-resize=32,16 icons/favicon.ico
rm icons/favicon.png
icon icons/T.png T 20

# The top bar's logo, the library's category tabs, the setting pages' tabs.
mkdir -p topIcons
convert -size 97x44 xc:none -fill "$blue" -draw "roundrectangle 1,1 95,42 8,8" -fill white \
    -font DejaVu-Sans-Bold -pointsize 16 -gravity center -annotate 0 Reelwick -strip PNG32:topIcons/logo.png
for tab in all:A video:V image:I music:M edit:E animation:An filter:F color:C mask:Mk speed:S \
    key_frame:K bubble:B; do
    pair topIcons "${tab%%:*}" "${tab#*:}"
done
icon topIcons/microphone.png Mi
icon topIcons/upload.png Up
icon topIcons/folder.png Fo
icon topIcons/record.png Re
icon topIcons/record_active.png Re

# The timeline tool bar.
for tool in delete:X separate:/ copy:C add_key_frame:+K timer:T; do
    icon "centerBarIcons/${tool%%:*}.png" "${tool#*:}"
    icon "centerBarIcons/${tool%%:*}_highlight.png" "${tool#*:}"
done
icon centerBarIcons/add_key_frame_active.png +K
icon centerBarIcons/timer_active.png T
pair centerBarIcons amplify +
pair centerBarIcons narrow -

# The resource column's category tabs.
for tab in asset:As audio:Au background:Bg effect:Ef filter:Fi sticker:St text:Tx transition:Tr; do
    pair eachGroup "${tab%%:*}" "${tab#*:}"
done

# The preview's buttons and the lists' tiles.
for button in play:'>' pause:'||' back:'<<' forward:'>>'; do
    pair playerIcons "${button%%:*}" "${button#*:}"
done
icon playerIcons/add.png +
icon playerIcons/none.png 0
icon playerIcons/music.png M

# The setting pages: mask shapes, flips, turns, text alignments, speeds and
# the key-frame index marks.
for shape in none_mask:0 circle_mask:O rect_mask:[] hexagon_mask:H five_pointed_mask:'*'; do
    pair settingIcons "${shape%%:*}" "${shape#*:}"
done
for button in horizontally_flip:'<>' vertically_flip:'^v' lefit_roat:L right_rota:R text_left_algin:Le \
    text_center_algin:Ce text_right_algin:Ri text_top_algin:To; do
    pair settingIcons "${button%%:*}" "${button#*:}"
done
for speed in none_speed:0 setting_speed:S edit_speed:E montage:Mo heroic_moments:He bullet_time:Bu \
    jumper:Ju flash_forward:Ff blink_out:Bl; do
    icon "settingIcons/${speed%%:*}.png" "${speed#*:}"
done
for index in 1 2 3 4 5 6 7 8 9; do icon "settingIcons/key_frame_index_$index.png" "$index"; done

# The track headers, the time pointer, the rotation cursor, the transition mark.
for track in asset:As main:Ma audio:Au music:Mu text:Tx sticker:St filter:Fi effect:Ef visible:V \
    no_visible:-V no_audio:-A track_pointer:'|' rotation_mouse:'@' transition:Tr; do
    icon "trackIcons/${track%%:*}.png" "${track#*:}"
done
icon trackIcons/transition_active.png Tr
