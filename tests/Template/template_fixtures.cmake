# A short video for the dynamic-template tests that spread videos over
# segments: 4 s at 25 fps.
ky_media_fixture(template_video_4s.mp4 -f lavfi -i color=c=red:s=32x32:r=25:d=4
    -c:v libx264 -pix_fmt yuv420p)

# Media for slot replacement: a wide still and video (1000x500) and a
# square still (500x500) for the slots they go into.
ky_media_fixture(template_wide.png -f lavfi -i color=c=blue:s=1000x500 -frames:v 1)
ky_media_fixture(template_square.png -f lavfi -i color=c=green:s=500x500 -frames:v 1)
ky_media_fixture(template_wide.mp4 -f lavfi -i color=c=red:s=1000x500:r=25:d=1
    -c:v libx264 -pix_fmt yuv420p)
