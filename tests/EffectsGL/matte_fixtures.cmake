# Mattes that the track matte tests read through the render root's source
# pool: three solid pictures (0x404040 has a luminance of 0.25), a moving
# video and a video whose top half is white, stored bottom-up once decoded.
ky_media_fixture(matte_white.png -f lavfi -i color=c=white:s=64x64 -frames:v 1)
ky_media_fixture(matte_black.png -f lavfi -i color=c=black:s=64x64 -frames:v 1)
ky_media_fixture(matte_404040.png -f lavfi -i color=c=0x404040:s=64x64 -frames:v 1)
ky_media_fixture(matte_testsrc2.mp4 -f lavfi -i testsrc2=s=64x64:r=25:d=1
    -c:v libx264 -pix_fmt yuv420p -g 25)
ky_media_fixture(matte_top_white.mp4 -f lavfi
    -i color=c=white:s=64x64:r=25:d=1,drawbox=x=0:y=32:w=64:h=32:color=black:t=fill
    -c:v libx264 -pix_fmt yuv420p)
