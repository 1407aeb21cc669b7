# The files users bring, small and short, for the table test that reads each
# through the engine and sets it beside ffmpeg's own reading: pictures in
# every matrix, range, depth and chroma layout that cameras, phones,
# broadcasts and masters use (0.4 s at 160x120, DNxHR at its smallest
# 256x120), sound in the usual codecs (1.2 s, two different channels), and
# the odd ones: cover art, an edit list, 16-bit PNGs, animated WebP.
set(KY_FID_SRC "testsrc2=s=160x120:r=25:d=0.4")
set(KY_FID_601 -colorspace smpte170m -color_primaries smpte170m -color_trc smpte170m)
set(KY_FID_709 -colorspace bt709 -color_primaries bt709 -color_trc bt709)
set(KY_FID_2020 -colorspace bt2020nc -color_primaries bt2020 -color_trc arib-std-b67)
set(KY_FID_X265 -x265-params log-level=error)

ky_media_fixture(fid_h264_601.mp4 -f lavfi -i ${KY_FID_SRC} -c:v libx264 -pix_fmt yuv420p ${KY_FID_601}
    -color_range tv)
ky_media_fixture(fid_h264_601_full.mp4 -f lavfi -i ${KY_FID_SRC} -c:v libx264 -pix_fmt yuv420p ${KY_FID_601}
    -color_range pc)
ky_media_fixture(fid_h264_709.mp4 -f lavfi -i ${KY_FID_SRC} -c:v libx264 -pix_fmt yuv420p ${KY_FID_709}
    -color_range tv)
ky_media_fixture(fid_h264_709_full.mp4 -f lavfi -i ${KY_FID_SRC} -c:v libx264 -pix_fmt yuv420p ${KY_FID_709}
    -color_range pc)
ky_media_fixture(fid_h264_709_422_10.mp4 -f lavfi -i ${KY_FID_SRC} -c:v libx264 -pix_fmt yuv422p10le
    ${KY_FID_709} -color_range tv)
# Phones: 10-bit HEVC in BT.709 and BT.2020 (HLG), limited and full range.
ky_media_fixture(fid_hevc_709_10.mp4 -f lavfi -i ${KY_FID_SRC} -c:v libx265 -pix_fmt yuv420p10le ${KY_FID_709}
    -color_range tv ${KY_FID_X265})
ky_media_fixture(fid_hevc_709_full.mp4 -f lavfi -i ${KY_FID_SRC} -c:v libx265 -pix_fmt yuv420p ${KY_FID_709}
    -color_range pc ${KY_FID_X265})
ky_media_fixture(fid_hevc_2020_10.mp4 -f lavfi -i ${KY_FID_SRC} -c:v libx265 -pix_fmt yuv420p10le
    ${KY_FID_2020} -color_range tv ${KY_FID_X265})
ky_media_fixture(fid_hevc_2020_10_full.mp4 -f lavfi -i ${KY_FID_SRC} -c:v libx265 -pix_fmt yuv420p10le
    ${KY_FID_2020} -color_range pc ${KY_FID_X265})
ky_media_fixture(fid_vp9_709_full.webm -f lavfi -i ${KY_FID_SRC} -c:v libvpx-vp9 -pix_fmt yuv420p ${KY_FID_709}
    -color_range pc -b:v 300k)
# Broadcast and camera captures: interlaced 4:2:2 MPEG-2 in a transport
# stream, interlaced H.264 in AVCHD's M2TS (from one encoder thread: the
# transport-stream cut tests cut it too).
ky_media_fixture(fid_mpeg2_422i.ts -f lavfi -i ${KY_FID_SRC} -c:v mpeg2video -pix_fmt yuv422p
    -flags +ildct+ilme -top 1 ${KY_FID_709} -q:v 2 -f mpegts)
ky_media_fixture(fid_avchd.mts -f lavfi -i ${KY_FID_SRC} -c:v libx264 -pix_fmt yuv420p -flags +ildct+ilme
    -x264opts tff=1 ${KY_FID_709} -threads 1 -f mpegts -mpegts_m2ts_mode 1)
# A broadcast capture whose matrix changes half-way: BT.601, then BT.709.
ky_media_fixture(fid_change_601.ts -f lavfi -i ${KY_FID_SRC} -c:v libx264 -pix_fmt yuv420p ${KY_FID_601} -f mpegts)
ky_media_fixture(fid_change_709.ts -f lavfi -i ${KY_FID_SRC} -c:v libx264 -pix_fmt yuv420p ${KY_FID_709}
    -output_ts_offset 0.4 -f mpegts)
ky_fixture(fid_colour_change.ts DEPENDS fid_change_601.ts fid_change_709.ts
    COMMAND ${KY_FFMPEG} -nostdin -loglevel error -y -i concat:fid_change_601.ts|fid_change_709.ts
        -c copy fid_colour_change.ts)
# Masters: DNxHR in 8 and 10 bits, ProRes 422 (whose frame headers carry
# the tags, set by a bitstream filter).
ky_media_fixture(fid_dnxhr_sq.mov -f lavfi -i testsrc2=s=256x120:r=25:d=0.4 -c:v dnxhd -profile:v dnxhr_sq
    -pix_fmt yuv422p ${KY_FID_709})
ky_media_fixture(fid_dnxhr_hqx.mov -f lavfi -i testsrc2=s=256x120:r=25:d=0.4 -c:v dnxhd -profile:v dnxhr_hqx
    -pix_fmt yuv422p10le ${KY_FID_709})
ky_media_fixture(fid_prores422.mov -f lavfi -i ${KY_FID_SRC} -c:v prores_ks -profile:v 2
    -bsf:v prores_metadata=color_primaries=bt709:color_trc=bt709:colorspace=bt709)

# 2 s of H.264 cut at 0.52 s without re-encoding: the edit list hides the
# first 13 of its 50 frames.
ky_media_fixture(fid_uncut.mp4 -f lavfi -i testsrc2=s=160x120:r=25:d=2 -c:v libx264 -pix_fmt yuv420p -g 50)
ky_fixture(fid_editlist.mp4 DEPENDS fid_uncut.mp4
    COMMAND ${KY_FFMPEG} -nostdin -loglevel error -y -ss 0.52 -i fid_uncut.mp4 -c copy fid_editlist.mp4)

# Sound: a 440 Hz left and a quieter 660 Hz right channel.
set(KY_FID_TONE "aevalsrc=sin(2*PI*440*t)|0.5*sin(2*PI*660*t):s=44100:d=1.2")
ky_media_fixture(fid_aac.m4a -f lavfi -i ${KY_FID_TONE} -c:a aac)
ky_media_fixture(fid_aac.aac -f lavfi -i ${KY_FID_TONE} -c:a aac -f adts)
ky_media_fixture(fid_aac.ts -f lavfi -i ${KY_FID_TONE} -c:a aac -f mpegts)
ky_media_fixture(fid_cover.mp3 -f lavfi -i ${KY_FID_TONE} -f lavfi -i color=c=red:s=32x32:d=1 -map 0 -map 1
    -frames:v 1 -c:a libmp3lame -c:v png -id3v2_version 3 -disposition:v attached_pic)
ky_media_fixture(fid_tone.flac -f lavfi -i ${KY_FID_TONE} -c:a flac)
ky_media_fixture(fid_tone.opus -f lavfi -i ${KY_FID_TONE} -c:a libopus -b:a 128k)
ky_media_fixture(fid_tone.ac3 -f lavfi -i ${KY_FID_TONE} -c:a ac3)
ky_media_fixture(fid_s16.wav -f lavfi -i ${KY_FID_TONE} -c:a pcm_s16le)

# Stills: 16-bit greyscale and 16-bit colour PNG.
ky_media_fixture(fid_grey16.png -f lavfi -i testsrc2=s=32x16 -frames:v 1 -pix_fmt gray16be)
ky_media_fixture(fid_rgb48.png -f lavfi -i testsrc2=s=32x16 -frames:v 1 -pix_fmt rgb48be)
ky_media_fixture(fid_rgba64.png -f lavfi -i testsrc2=s=32x16,format=rgba64be -frames:v 1 -pix_fmt rgba64be)
# An animated WebP, which nothing of the engine reads.
ky_media_fixture(fid_animated.webp -f lavfi -i testsrc2=s=32x16:r=5:d=0.6 -c:v libwebp_anim -loop 0)

# The decode benchmark's colour rows: the BT.601-untagged 1080p clip tagged
# BT.709 without re-encoding (the same decode, another matrix), and 2 s of
# 10-bit HEVC at 1080p as phones write it.
ky_fixture(bt709_1080p.mp4 DEPENDS long_gop_1080p.mp4
    COMMAND ${KY_FFMPEG} -nostdin -loglevel error -y -i long_gop_1080p.mp4 -c copy
        -bsf:v h264_metadata=colour_primaries=1:transfer_characteristics=1:matrix_coefficients=1:video_full_range_flag=0
        bt709_1080p.mp4)
ky_media_fixture(hevc10_1080p.mp4 -f lavfi -i testsrc2=s=1920x1080:r=25:d=2 -c:v libx265 -preset ultrafast
    -pix_fmt yuv420p10le ${KY_FID_709} -color_range tv ${KY_FID_X265})
# A BT.709 1080p camera clip to export with a title over it.
ky_media_fixture(export_bt709_1080p.mp4 -f lavfi -i testsrc2=s=1920x1080:r=25:d=0.4 -c:v libx264 -preset ultrafast
    -pix_fmt yuv420p ${KY_FID_709} -color_range tv)
