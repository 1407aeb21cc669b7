# A clip stored sideways as phones store an upright film: coded 160 x 90,
# its left half red and its right half blue, with a rotation tag of a
# quarter turn, so that players (FFmpeg's own among them) show it 90 x 160
# with the red half below.
ky_media_fixture(timeline_halves.mp4 -f lavfi
    -i "color=c=blue:s=160x90:r=25:d=1,drawbox=x=0:y=0:w=80:h=90:color=red:t=fill"
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -threads 1)
ky_fixture(timeline_turned.mp4 DEPENDS timeline_halves.mp4
    COMMAND ${KY_FFMPEG} -nostdin -hide_banner -loglevel error -y -i timeline_halves.mp4 -c copy
            -metadata:s:v rotate=90 -fflags +bitexact timeline_turned.mp4)
