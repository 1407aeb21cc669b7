# Media of the viewer tests: a two-second red video at the project's size,
# 25 fps.
ky_media_fixture(viewer_red_2s.mp4 -f lavfi -i color=c=red:s=1920x1080:r=25:d=2
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p)
