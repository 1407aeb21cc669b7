# Media that the resource tests probe: a small H.264 clip, the same with its
# picture turned by a display matrix (MP4) or by a "rotate" stream tag of any
# angle (Matroska keeps the tag as it is written; the lower-case name would be
# taken by ffmpeg for a display matrix, which Matroska cannot hold), a still
# and a GIF.
ky_media_fixture(edit_clip.mp4 -f lavfi -i testsrc2=s=64x48:r=25:d=1 -c:v libx264 -pix_fmt yuv420p)
foreach(angle 90 270)
    ky_fixture(edit_clip_rotate${angle}.mp4 DEPENDS edit_clip.mp4
        COMMAND ${KY_FFMPEG} -nostdin -loglevel error -y -i edit_clip.mp4 -c copy
            -metadata:s:v:0 rotate=${angle} edit_clip_rotate${angle}.mp4)
endforeach()
foreach(angle -90 45 46 226 316)
    ky_fixture(edit_clip_tag${angle}.mkv DEPENDS edit_clip.mp4
        COMMAND ${KY_FFMPEG} -nostdin -loglevel error -y -i edit_clip.mp4 -c copy
            -metadata:s:v:0 ROTATE=${angle} edit_clip_tag${angle}.mkv)
endforeach()
ky_media_fixture(edit_still.png -f lavfi -i color=red:s=40x30 -frames:v 1)
ky_media_fixture(edit_anim.gif -f lavfi -i testsrc=s=32x24:r=10:d=1)
