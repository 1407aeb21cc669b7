# Media of the media-track tests: a ten-second clip for the timing cases, and
# a two-second one that is red for its first second and blue for its second,
# so that a drawn frame tells which end of the clip it came from.
ky_media_fixture(track_ten_seconds.mp4 -f lavfi -i color=c=gray:s=16x16:r=5:d=10 -c:v libx264 -pix_fmt yuv420p)
ky_media_fixture(track_red_then_blue.mp4 -f lavfi -i color=c=red:s=32x18:r=25:d=1 -f lavfi
    -i color=c=blue:s=32x18:r=25:d=1 -filter_complex [0:v][1:v]concat=n=2:v=1 -c:v libx264
    -pix_fmt yuv420p)
# The picture of the track benchmark's draw cases.
ky_media_fixture(track_bench_720.mp4 -f lavfi -i testsrc2=s=1280x720:r=25:d=2 -c:v libx264 -preset ultrafast
    -pix_fmt yuv420p)
# A twelve-second video whose tone steps up 100 Hz every second, 300 Hz in
# its first: a stretch of its sound tells from which second of the file it
# came. Its only key pictures are at 0 and 10 s (x264's default of 250
# frames), so a demuxer that seeks every stream lands its pictures seconds
# before the sound. The editor's timeline tests take it too. One thread and
# no version strings: the same bytes on every machine with this FFmpeg.
ky_media_fixture(steps_video_12s.mp4 -f lavfi -i color=c=gray:s=64x36:r=25:d=12
    -f lavfi -i "aevalsrc=0.25*sin(2*PI*(300+100*floor(t))*t):s=44100:d=12"
    -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -threads 1
    -c:v libx264 -g 250 -pix_fmt yuv420p -c:a aac -shortest)
