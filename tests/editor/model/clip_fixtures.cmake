# Media of the clip-model tests: a ten-second video with sound at 25 fps, a
# ten-second tone, a 1920 x 1080 still (the mask's reference size) and a
# 400 x 50 one.
ky_media_fixture(clip_video_10s.mp4 -f lavfi -i color=c=gray:s=64x36:r=25:d=10
    -f lavfi -i sine=frequency=441:sample_rate=44100:duration=10
    -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest)
ky_media_fixture(clip_tone_10s.wav -f lavfi -i sine=frequency=441:sample_rate=44100:duration=10 -ac 2)
ky_media_fixture(clip_still_1080p.png -f lavfi -i color=c=blue:s=1920x1080 -frames:v 1)
ky_media_fixture(clip_still_400x50.png -f lavfi -i color=c=green:s=400x50 -frames:v 1)
