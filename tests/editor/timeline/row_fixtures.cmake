# Twelve seconds at 25 frames a second whose pictures carry their frame
# number (16 blocks of 8 pixels across, the lowest bit first, white a 1) and
# whose tone steps up 100 Hz every second, 300 Hz in the first: a picture of
# a movie tells which frame of the file it shows, a stretch of its sound
# which second. At 160 x 90, the project size of the tests that take it.
ky_media_fixture(rows_numbered_12s.mp4 -f lavfi -i color=c=gray:s=160x90:r=25:d=12
    -f lavfi -i "aevalsrc=0.25*sin(2*PI*(300+100*floor(t))*t):s=44100:d=12"
    -vf "geq=lum='255*mod(floor(N/pow(2,floor(X/8))),2)':cb=128:cr=128"
    -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -threads 1
    -c:v libx264 -preset ultrafast -qp 10 -g 25 -pix_fmt yuv420p -c:a aac -shortest)
