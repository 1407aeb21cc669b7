# Media of the viewer tests: a two-second red video at the project's size,
# 25 fps.
ky_media_fixture(viewer_red_2s.mp4 -f lavfi -i color=c=red:s=1920x1080:r=25:d=2
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p)
# A clip that tells the time it shows: 4 s of grey at 320x180, 25 fps, with
# an 8-pixel white bar whose left edge stands at 3 pixels a frame (frame n
# at x = 3n).
ky_media_fixture(viewer_moving_bar.mp4 -f lavfi -i color=c=gray:s=320x180:r=25:d=4,format=rgb24
    -f lavfi -i color=c=white:s=8x180:r=25:d=4,format=rgb24
    -filter_complex [0][1]overlay=x=3*n-3:y=0:shortest=1:format=rgb
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 25 -threads 1 -fflags +bitexact -flags:v +bitexact)
# The moving bar for 3 s (75 frames) over 5 s of tone: the sound runs on
# 2 s past the last picture.
ky_media_fixture(viewer_bar_long_sound.mp4 -f lavfi -i color=c=gray:s=320x180:r=25:d=3,format=rgb24
    -f lavfi -i color=c=white:s=8x180:r=25:d=3,format=rgb24
    -f lavfi -i sine=frequency=441:sample_rate=44100:duration=5
    -filter_complex [0][1]overlay=x=3*n-3:y=0:shortest=1:format=rgb[v] -map [v] -map 2:a
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 25 -threads 1 -c:a aac
    -fflags +bitexact -flags:v +bitexact)
