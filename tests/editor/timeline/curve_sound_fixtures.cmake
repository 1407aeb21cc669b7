# Eight seconds whose pictures carry their frame's number (16 blocks of 8
# pixels across the middle row, the lowest bit first) and whose tone steps
# up 100 Hz every second from 300 Hz: a picture tells which frame of the
# material it shows, a stretch of the sound which second it came from.
ky_media_fixture(curve_numbers_steps_8s.mp4 -f lavfi -i color=c=gray:s=128x32:r=25:d=8
    -f lavfi -i "aevalsrc=0.25*sin(2*PI*(300+100*floor(t))*t):s=44100:d=8"
    -vf "geq=lum='255*mod(floor(N/pow(2,floor(X/8))),2)':cb=128:cr=128"
    -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -threads 1
    -c:v libx264 -preset ultrafast -qp 10 -pix_fmt yuv420p -c:a aac -shortest)
