# A clip that is red for its first second and blue for its second, so that
# a drawing shows which of its frames was taken.
ky_media_fixture(player_red_then_blue.mp4 -f lavfi -i color=c=red:s=64x64:r=25:d=1
    -f lavfi -i color=c=blue:s=64x64:r=25:d=1 -filter_complex [0:v][1:v]concat=n=2:v=1:a=0
    -c:v libx264 -pix_fmt yuv420p)
