# Seeds of the fuzz harness's media loaders: tiny files, so that each
# mutated copy opens and decodes in milliseconds. The clip comes from one
# encoder thread, so that every machine mutates the same bytes.
set(KY_FUZZ_VIDEO "testsrc2=s=32x24:r=10:d=0.5")
ky_media_fixture(fuzz_clip.mp4 -f lavfi -i ${KY_FUZZ_VIDEO} -f lavfi -i sine=frequency=440:duration=0.5
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 3 -threads 1 -c:a aac -b:a 24k -shortest)
ky_fixture(fuzz_clip.mkv DEPENDS fuzz_clip.mp4
    COMMAND ${KY_FFMPEG} -nostdin -loglevel error -y -i fuzz_clip.mp4 -c copy fuzz_clip.mkv)
ky_fixture(fuzz_clip.ts DEPENDS fuzz_clip.mp4
    COMMAND ${KY_FFMPEG} -nostdin -loglevel error -y -i fuzz_clip.mp4 -c copy -f mpegts fuzz_clip.ts)
ky_fixture(fuzz_clip_turned.mp4 DEPENDS fuzz_clip.mp4
    COMMAND ${KY_FFMPEG} -nostdin -loglevel error -y -i fuzz_clip.mp4 -c copy -metadata:s:v rotate=90
            -fflags +bitexact fuzz_clip_turned.mp4)
ky_media_fixture(fuzz_picture.png -f lavfi -i testsrc2=s=24x16 -frames:v 1 -pix_fmt rgba)
ky_media_fixture(fuzz_palette.png -f lavfi -i testsrc2=s=24x16 -frames:v 1 -pix_fmt pal8)
ky_media_fixture(fuzz_picture.jpg -f lavfi -i testsrc2=s=24x16 -frames:v 1 -q:v 8)
ky_media_fixture(fuzz_anim.gif -f lavfi -i testsrc2=s=16x8:r=5:d=0.6)
# Sound in the codecs the readers seek with pre-roll or read without a
# declared frame size, and deep stills.
set(KY_FUZZ_TONE "aevalsrc=sin(2*PI*440*t)|0.5*sin(2*PI*660*t):s=8000:d=0.3")
ky_media_fixture(fuzz_tone.mp3 -f lavfi -i ${KY_FUZZ_TONE} -f lavfi -i color=c=red:s=8x8:d=1 -map 0 -map 1
    -frames:v 1 -c:a libmp3lame -b:a 16k -c:v png -disposition:v attached_pic)
ky_media_fixture(fuzz_tone.ac3 -f lavfi -i ${KY_FUZZ_TONE} -ar 32000 -c:a ac3 -b:a 64k)
ky_media_fixture(fuzz_tone.wav -f lavfi -i ${KY_FUZZ_TONE} -c:a pcm_s16le)
ky_media_fixture(fuzz_grey16.png -f lavfi -i testsrc2=s=12x8 -frames:v 1 -pix_fmt gray16be)
ky_media_fixture(fuzz_grey.pfm -f lavfi -i testsrc2=s=12x8,format=grayf32le -frames:v 1 -pix_fmt grayf32le)
ky_media_fixture(fuzz_anim.webp -f lavfi -i testsrc2=s=12x8:r=5:d=0.4 -c:v libwebp_anim -loop 0)
