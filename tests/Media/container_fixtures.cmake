# The media that cameras, screen recorders, broadcast captures and other
# editors write, small and short, for the table test of the video reader
# against ffprobe and ffmpeg: 2 s of 160x120 at 25 fps, a keyframe every
# second, B-frames where the codec has them.
set(KY_TABLE_SRC "testsrc2=s=160x120:r=25:d=2")
set(KY_TABLE_H264 -c:v libx264 -pix_fmt yuv420p -g 25)

ky_media_fixture(table_h264.mp4 -f lavfi -i ${KY_TABLE_SRC} ${KY_TABLE_H264} -bf 0)
ky_media_fixture(table_h264_bframes.mp4 -f lavfi -i ${KY_TABLE_SRC} ${KY_TABLE_H264} -bf 3)
ky_media_fixture(table_h264.mkv -f lavfi -i ${KY_TABLE_SRC} ${KY_TABLE_H264} -bf 2)
# Transport streams seek by decode time; their clock starts near 1.4 s.
# x264 writes other bytes for each count of its threads (by default the
# machine's cores): the capture comes from one thread, so that it is the same
# on every machine, and from four, for the tests that cut it.
ky_media_fixture(table_h264.ts -f lavfi -i ${KY_TABLE_SRC} ${KY_TABLE_H264} -bf 3 -threads 1 -f mpegts)
ky_media_fixture(table_h264_threads4.ts -f lavfi -i ${KY_TABLE_SRC} ${KY_TABLE_H264} -bf 3 -threads 4 -f mpegts)
# The MPEG-2 encoder too writes other bytes for each count of its threads.
ky_media_fixture(table_mpeg2.ts -f lavfi -i ${KY_TABLE_SRC} -c:v mpeg2video -g 12 -bf 2 -q:v 3 -threads 1 -f mpegts)
# First picture at 3.5 s (an edit list), and a broadcast clock at 11.4 s.
ky_media_fixture(table_start35.mp4 -f lavfi -i ${KY_TABLE_SRC} ${KY_TABLE_H264} -bf 2 -output_ts_offset 3.5)
ky_media_fixture(table_start114.ts -f lavfi -i ${KY_TABLE_SRC} ${KY_TABLE_H264} -bf 2 -output_ts_offset 10
    -f mpegts)
# Without an edit list the B-frame delay becomes the first time (0.08 s).
ky_media_fixture(table_no_editlist.mp4 -f lavfi -i ${KY_TABLE_SRC} ${KY_TABLE_H264} -bf 2 -use_editlist 0)
ky_media_fixture(table_vp9.webm -f lavfi -i ${KY_TABLE_SRC} -c:v libvpx-vp9 -b:v 300k -g 25)
# The left half transparent, the right half opaque.
ky_media_fixture(table_vp8_alpha.webm -f lavfi
    -i "${KY_TABLE_SRC},format=yuva420p,geq=lum='lum(X,Y)':cb='cb(X,Y)':cr='cr(X,Y)':a='if(lt(X,80),0,255)'"
    -c:v libvpx -b:v 500k -auto-alt-ref 0 -g 25)
ky_media_fixture(table_vp9_alpha.webm -f lavfi
    -i "${KY_TABLE_SRC},format=yuva420p,geq=lum='lum(X,Y)':cb='cb(X,Y)':cr='cr(X,Y)':a='if(lt(X,80),0,255)'"
    -c:v libvpx-vp9 -b:v 300k -g 25)
ky_media_fixture(table_prores4444.mov -f lavfi
    -i "${KY_TABLE_SRC},format=yuva444p10le,geq=lum='lum(X,Y)':cb='cb(X,Y)':cr='cr(X,Y)':a='if(lt(X,80),0,1023)'"
    -c:v prores_ks -profile:v 4)
ky_media_fixture(table_h264_444.mp4 -f lavfi -i ${KY_TABLE_SRC} -c:v libx264 -pix_fmt yuv444p -g 25 -bf 2)
# Cameras write 4:2:2 motion JPEG.
ky_media_fixture(table_mjpeg.avi -f lavfi -i ${KY_TABLE_SRC} -c:v mjpeg -pix_fmt yuvj422p -q:v 3)
# Variable frame rate: ten frames at 25 fps, then every third one.
ky_media_fixture(table_vfr.mp4 -f lavfi -i "${KY_TABLE_SRC},select='lt(n\\,10)+not(mod(n\\,3))'"
    -fps_mode vfr ${KY_TABLE_H264} -bf 2)

# The decode benchmark's 4:4:4 and transport-stream sources: 1080p 4:4:4
# H.264, and the long-GOP 1080p clip in a transport stream.
ky_media_fixture(bench444_1080p.mp4 -f lavfi -i testsrc2=s=1920x1080:r=25:d=4
    -c:v libx264 -preset veryfast -pix_fmt yuv444p -g 100 -keyint_min 100 -sc_threshold 0)
ky_fixture(long_gop_1080p.ts DEPENDS long_gop_1080p.mp4
    COMMAND ${KY_FFMPEG} -nostdin -loglevel error -y -i long_gop_1080p.mp4 -c copy -f mpegts long_gop_1080p.ts)

# Audio in a transport stream: its clock starts near 1.4 s too.
ky_media_fixture(table_aac.ts -f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 -c:a aac -f mpegts)
