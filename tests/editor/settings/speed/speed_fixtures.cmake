# A clip that is red for its first second and blue for its second, so that
# a frame shows which second of the source a speed reaches.
ky_media_fixture(speed_red_then_blue.mp4 -f lavfi -i color=c=red:s=64x36:r=25:d=1 -f lavfi
    -i color=c=blue:s=64x36:r=25:d=1 -filter_complex [0:v][1:v]concat=n=2:v=1 -c:v libx264 -pix_fmt yuv420p)
