# Seeds of the fuzz harness's media loaders: tiny files, so that each
# mutated copy opens and decodes in milliseconds.
set(KY_FUZZ_VIDEO "testsrc2=s=32x24:r=10:d=0.5")
ky_media_fixture(fuzz_clip.mp4 -f lavfi -i ${KY_FUZZ_VIDEO} -f lavfi -i sine=frequency=440:duration=0.5
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 3 -c:a aac -b:a 24k -shortest)
ky_fixture(fuzz_clip.mkv DEPENDS fuzz_clip.mp4
    COMMAND ${KY_FFMPEG} -nostdin -loglevel error -y -i fuzz_clip.mp4 -c copy fuzz_clip.mkv)
ky_fixture(fuzz_clip.ts DEPENDS fuzz_clip.mp4
    COMMAND ${KY_FFMPEG} -nostdin -loglevel error -y -i fuzz_clip.mp4 -c copy -f mpegts fuzz_clip.ts)
ky_media_fixture(fuzz_picture.png -f lavfi -i testsrc2=s=24x16 -frames:v 1 -pix_fmt rgba)
ky_media_fixture(fuzz_palette.png -f lavfi -i testsrc2=s=24x16 -frames:v 1 -pix_fmt pal8)
ky_media_fixture(fuzz_picture.jpg -f lavfi -i testsrc2=s=24x16 -frames:v 1 -q:v 8)
ky_media_fixture(fuzz_anim.gif -f lavfi -i testsrc2=s=16x8:r=5:d=0.6)
