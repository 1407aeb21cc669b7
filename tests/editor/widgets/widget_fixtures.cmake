# Media of the library entries, drag pictures and list tiles: a 7.99-s
# video (199.75 frames at 25 fps), a 10-s one, a 1920 x 1080 and a
# 6000 x 4000 still, a small GIF and two seconds of stereo tone.
ky_media_fixture(widgets_7_99s.mp4 -f lavfi -i testsrc2=size=64x36:rate=100 -frames:v 799
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p)
ky_media_fixture(widgets_10s.mp4 -f lavfi -i testsrc2=size=160x90:rate=25:duration=10
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p)
ky_media_fixture(widgets_1080p.png -f lavfi -i color=c=red:s=1920x1080 -frames:v 1)
ky_media_fixture(widgets_6000x4000.png -f lavfi -i color=c=green:s=6000x4000 -frames:v 1)
ky_media_fixture(widgets_small.gif -f lavfi -i color=c=blue:s=32x32:r=5:d=1)
ky_media_fixture(widgets_tone.wav -f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 -ac 2)
# A minute of sound: its waveform is wider than any drag picture may be.
ky_media_fixture(widgets_minute.wav -f lavfi -i sine=frequency=440:sample_rate=8000:duration=60 -ac 1)
