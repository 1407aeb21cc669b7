# Media of the export tests: a still for an image track, a tone for an audio
# track, and a four-second clip with sound whose picture moves on every frame.
ky_media_fixture(export_picture.png -f lavfi -i testsrc2=s=320x180 -frames:v 1)
ky_media_fixture(export_tone.wav -f lavfi -i sine=frequency=441:sample_rate=44100:duration=2 -ac 2
    -c:a pcm_f32le)
ky_media_fixture(export_av_clip.mp4 -f lavfi -i testsrc=s=320x180:r=25:d=4 -f lavfi
    -i sine=frequency=440:sample_rate=44100:duration=4 -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest)
# A short clip whose sound is AAC at 48 kHz, as phones and cameras write it.
ky_media_fixture(export_short_clip_48k.mp4 -f lavfi -i testsrc=s=64x36:r=25:d=2 -f lavfi
    -i sine=frequency=440:sample_rate=48000:duration=2 -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest)
# HD as cameras write it: BT.709, tagged.
ky_media_fixture(export_hd_clip.mp4 -f lavfi -i testsrc2=s=1920x1080:r=25:d=0.4 -c:v libx264 -preset ultrafast
    -pix_fmt yuv420p -colorspace bt709 -color_primaries bt709 -color_trc bt709 -color_range tv)
ky_media_fixture(export_alpha_picture.png -f lavfi -i testsrc2=s=1920x1080 -vf
    "format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='255*X/W'" -frames:v 1)
# Two parts at 24 and 30 fps joined by the concat filter, each picture with
# its own time in milliseconds burnt in as 16 blocks of 8 pixels, the lowest
# bit first (white 1, black 0).
ky_media_fixture(export_vfr_timecode.mkv -f lavfi -i color=c=gray:s=128x32:r=24:d=1 -f lavfi
    -i color=c=gray:s=128x32:r=30:d=1 -filter_complex
    "[0:v][1:v]concat=n=2:v=1,geq=lum='255*mod(floor(T*1000/pow(2,floor(X/8))),2)':cb=128:cr=128[v]"
    -map [v] -fps_mode vfr -c:v libx264 -preset ultrafast -qp 10 -pix_fmt yuv420p)
# Two seconds at 25 fps, each picture with its frame number burnt in as 16
# blocks of 8 pixels, the lowest bit first (white 1, black 0), at a size
# whose decoded planes an export takes as they are.
ky_media_fixture(export_frame_numbers.mp4 -f lavfi -i color=c=gray:s=128x32:r=25:d=2 -vf
    "geq=lum='255*mod(floor(N/pow(2,floor(X/8))),2)':cb=128:cr=128" -c:v libx264 -preset ultrafast -qp 10
    -pix_fmt yuv420p)
# The same two seconds in other colour rules than a movie of that size is
# written in: full range, and BT.709 (tagged as HD is).
ky_media_fixture(export_frame_numbers_full.mp4 -f lavfi -i color=c=gray:s=128x32:r=25:d=2 -vf
    "geq=lum='255*mod(floor(N/pow(2,floor(X/8))),2)':cb=128:cr=128" -c:v libx264 -preset ultrafast -qp 10
    -pix_fmt yuv420p -color_range pc)
ky_media_fixture(export_frame_numbers_709.mp4 -f lavfi -i color=c=gray:s=128x32:r=25:d=2 -vf
    "geq=lum='255*mod(floor(N/pow(2,floor(X/8))),2)':cb=128:cr=128" -c:v libx264 -preset ultrafast -qp 10
    -pix_fmt yuv420p -colorspace bt709 -color_primaries bt709 -color_trc bt709 -color_range tv)
# Eight seconds at 25 fps numbered the same way, for speed curves to play
# through.
ky_media_fixture(speed_frame_numbers.mp4 -f lavfi -i color=c=gray:s=128x32:r=25:d=8 -vf
    "geq=lum='255*mod(floor(N/pow(2,floor(X/8))),2)':cb=128:cr=128" -c:v libx264 -preset ultrafast -qp 10
    -threads 1 -pix_fmt yuv420p)
# Three seconds at the frame rates cameras and phones write, each picture
# with its frame number burnt in as above; most count time in the frame
# rate's own ticks, as many cameras do, so that a frame lasts one tick (the
# 60 fps one both so and in the muxer's finer ticks).
foreach(clip "60;60;60" "60_fine;60;15360" "29.97;30000/1001;30000" "30;30;30" "50;50;50" "25;25;25")
    list(GET clip 0 name)
    list(GET clip 1 rate)
    list(GET clip 2 ticks)
    ky_media_fixture(frame_numbers_${name}.mp4 -f lavfi -i color=c=gray:s=128x32:r=${rate}:d=3 -vf
        "geq=lum='255*mod(floor(N/pow(2,floor(X/8))),2)':cb=128:cr=128" -c:v libx264 -preset ultrafast -qp 10
        -pix_fmt yuv420p -video_track_timescale ${ticks})
endforeach()
