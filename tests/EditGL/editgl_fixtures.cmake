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
