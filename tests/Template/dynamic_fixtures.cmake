# Media of the template-player tests: a still photo beside the shared image
# fixtures, a solid green and a solid blue clip for the end-to-end drawing.
ky_media_fixture(player_photo.png -f lavfi -i testsrc2=s=320x180 -frames:v 1)
ky_media_fixture(player_blue.mp4 -f lavfi -i color=c=blue:s=64x64:r=25:d=2
    -c:v libx264 -pix_fmt yuv420p)
