# Media of the decoded-frame cache tests and of the cache benchmark.

# 40 minutes of a tiny picture at 1 fps: source times past 2147.48 s, where
# 32-bit microsecond keys would overflow.
ky_media_fixture(cache_long_1fps.mp4 -f lavfi -i color=c=red:s=16x16:r=1:d=2400
    -c:v libx264 -pix_fmt yuv420p -g 10)
# Two short 1080p clips (8294400 bytes per decoded frame) to fill a budget.
ky_media_fixture(cache1080_a.mp4 -f lavfi -i testsrc2=s=1920x1080:r=25:d=2
    -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 25)
ky_media_fixture(cache1080_b.mp4 -f lavfi -i testsrc2=s=1920x1080:r=25:d=2,negate
    -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 25)
# A still too large to be decoded ahead (56000000 bytes decoded).
ky_media_fixture(cache_still_14mp.png -f lavfi -i color=c=gray:s=4000x3500 -frames:v 1)
# A 1920x1080 still image, and a small clip of ten seconds for the threads run.
ky_media_fixture(cache_still1080.png -f lavfi -i testsrc2=s=1920x1080 -frames:v 1)
ky_media_fixture(cache_clip160.mp4 -f lavfi -i testsrc2=s=160x120:r=25:d=10
    -c:v libx264 -pix_fmt yuv420p -g 25)
