# Media that the input tests (reader, providers, image loader) and the decode
# benchmark read. Everything comes from lavfi sources, so every run makes the
# same pictures; GIFs and EXIF JPEGs are written by the tests themselves.

set(KY_TESTSRC320 "testsrc2=s=320x240:r=25:d=4,drawbox=x=0:y=0:w=48:h=48:color=red:t=fill")

# 4 s of 25 fps H.264 with a keyframe every second; a red square marks the
# top-left corner so that turned pictures show their direction. From one
# encoder thread, so that the copies cut at a share of its bytes below are
# the same on every machine.
ky_media_fixture(clip320.mp4 -f lavfi -i ${KY_TESTSRC320}
    -c:v libx264 -pix_fmt yuv420p -g 25 -bf 2 -threads 1)
ky_fixture(clip320_faststart.mp4 DEPENDS clip320.mp4
    COMMAND ${KY_FFMPEG} -nostdin -loglevel error -y -i clip320.mp4 -c copy -movflags +faststart clip320_faststart.mp4)
# ffmpeg 5.1 turns the rotate tag into a display matrix.
foreach(angle 90 180 270)
    ky_fixture(clip320_rotate${angle}.mp4 DEPENDS clip320.mp4
        COMMAND ${KY_FFMPEG} -nostdin -loglevel error -y -i clip320.mp4 -c copy
            -metadata:s:v:0 rotate=${angle} clip320_rotate${angle}.mp4)
endforeach()
# Matroska keeps the tag as a stream tag (and has no frame count).
ky_fixture(clip320_tag450.mkv DEPENDS clip320.mp4
    COMMAND ${KY_FFMPEG} -nostdin -loglevel error -y -i clip320.mp4 -c copy
        -metadata:s:v:0 ROTATE=450 clip320_tag450.mkv)
# MPEG-TS starts its clock near 1.4 s.
ky_fixture(clip320.ts DEPENDS clip320.mp4
    COMMAND ${KY_FFMPEG} -nostdin -loglevel error -y -i clip320.mp4 -c copy -f mpegts clip320.ts)

ky_media_fixture(clip2997.mp4 -f lavfi -i testsrc2=s=320x240:r=30000/1001:d=2
    -c:v libx264 -pix_fmt yuv420p -g 30)
ky_media_fixture(audio_only.mp4 -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1 -c:a aac)
# Already RGBA: handed out without conversion, rows padded by the decoder.
ky_media_fixture(rgba100x50.mov -f lavfi -i color=c=0x336699@0.5:s=100x50:r=25:d=1,format=rgba
    -c:v png)

# A stream whose picture shrinks from 320x240 to 160x120 after 1 s.
ky_media_fixture(size_change_a.ts -f lavfi -i testsrc2=s=320x240:r=25:d=1 -c:v libx264 -pix_fmt yuv420p)
ky_media_fixture(size_change_b.ts -f lavfi -i testsrc2=s=160x120:r=25:d=1 -c:v libx264 -pix_fmt yuv420p
    -output_ts_offset 1)
ky_fixture(size_change.ts DEPENDS size_change_a.ts size_change_b.ts
    COMMAND ${KY_FFMPEG} -nostdin -loglevel error -y -i concat:size_change_a.ts|size_change_b.ts
        -c copy size_change.ts)

# 10 s of 1080p with a keyframe every 4 s: decode speed and seek latency.
ky_media_fixture(long_gop_1080p.mp4 -f lavfi -i testsrc2=s=1920x1080:r=25:d=10
    -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 100 -keyint_min 100 -sc_threshold 0)

# Bad media.
ky_fixture(moov_lost.mp4 DEPENDS clip320.mp4
    COMMAND sh -c "head -c $(( $(stat -c %s clip320.mp4) / 2 )) clip320.mp4 > moov_lost.mp4")
ky_fixture(cut_after_index.mp4 DEPENDS clip320_faststart.mp4
    COMMAND sh -c "head -c $(( $(stat -c %s clip320_faststart.mp4) * 6 / 10 )) clip320_faststart.mp4 > cut_after_index.mp4")
ky_fixture(text.mp4 COMMAND sh -c "echo 'this is a text, not a movie' > text.mp4")
ky_media_fixture(random_bytes.mp4 -f lavfi -i anoisesrc=d=0.1:seed=7:sample_rate=44100 -c:a pcm_u8 -f u8)

# Still images: top half red, bottom half blue (rows order and byte order),
# a palette picture, a JPEG with a red top-left square, a TIFF and a GIF.
set(KY_TWO_TONE "color=c=red:s=32x16,drawbox=x=0:y=8:w=32:h=8:color=blue:t=fill")
ky_media_fixture(two_tone.png -f lavfi -i ${KY_TWO_TONE} -frames:v 1 -pix_fmt rgba)
ky_media_fixture(two_tone.bmp -f lavfi -i ${KY_TWO_TONE} -frames:v 1 -pix_fmt bgr24)
ky_media_fixture(palette.png -f lavfi -i testsrc2=s=64x48 -frames:v 1 -pix_fmt pal8)
ky_media_fixture(marker.jpg -f lavfi -i color=c=black:s=48x24,drawbox=x=0:y=0:w=16:h=16:color=red:t=fill
    -frames:v 1 -q:v 2)
ky_media_fixture(picture.tiff -f lavfi -i testsrc2=s=32x16 -frames:v 1)
ky_media_fixture(picture.gif -f lavfi -i testsrc2=s=32x16:r=5:d=1)

# Items of a video sequence: 2 s of blue at 320x240, 3 s of green at 160x120.
ky_media_fixture(seq_blue_2s.mp4 -f lavfi -i color=c=blue:s=320x240:r=25:d=2 -c:v libx264 -pix_fmt yuv420p -g 25)
ky_media_fixture(seq_green_3s.mp4 -f lavfi -i color=c=green:s=160x120:r=25:d=3 -c:v libx264 -pix_fmt yuv420p -g 25)
