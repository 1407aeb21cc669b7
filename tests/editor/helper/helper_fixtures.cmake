# Media of the editor's media services and image cache: a 1080p clip at 25
# frames a second, a small one at 30000/1001, a file with two video streams
# of different sizes, a clip marked as turned a quarter (its coded size
# stays), a clip with sound, ten seconds of stereo MP3 at 128 kbit/s, and a
# clip cut short after its header so that no picture of it can be decoded.
ky_media_fixture(helper_1080p.mp4 -f lavfi -i testsrc2=size=1920x1080:rate=25:duration=2
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p)
ky_media_fixture(helper_2997.mp4 -f lavfi -i testsrc2=size=320x180:rate=30000/1001:duration=3
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p)
ky_media_fixture(helper_two_streams.mp4 -f lavfi -i testsrc=size=640x360:rate=25:duration=2
    -f lavfi -i testsrc=size=320x240:rate=25:duration=2 -map 0:v -map 1:v
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p)
ky_media_fixture(helper_640.mp4 -f lavfi -i testsrc=size=640x360:rate=25:duration=2
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -movflags +faststart)
ky_fixture(helper_rotated.mp4 DEPENDS helper_640.mp4
    COMMAND ${KY_FFMPEG} -nostdin -hide_banner -loglevel error -y -i helper_640.mp4 -c copy
            -metadata:s:v rotate=90 helper_rotated.mp4)
ky_media_fixture(helper_av.mp4 -f lavfi -i testsrc=size=320x180:rate=25:duration=2
    -f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 -ac 1
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 64k -shortest)
ky_media_fixture(helper_tone.mp3 -f lavfi -i sine=frequency=440:sample_rate=44100:duration=10 -ac 2
    -c:a libmp3lame -b:a 128k)
ky_fixture(helper_truncated.mp4 DEPENDS helper_640.mp4
    COMMAND sh -c "head -c $(( $(grep -boa mdat helper_640.mp4 | head -n 1 | cut -d: -f1) + 4 )) helper_640.mp4 > helper_truncated.mp4")
