# A short video for the dynamic-template tests that spread videos over
# segments: 4 s at 25 fps.
ky_media_fixture(template_video_4s.mp4 -f lavfi -i color=c=red:s=32x32:r=25:d=4
    -c:v libx264 -pix_fmt yuv420p)
