# A stream whose pixel format changes from 4:2:0 to 4:4:4 after 1 s at the
# same picture size (the first half is the one of size_change.ts).
ky_media_fixture(format_change_b.ts -f lavfi -i testsrc2=s=320x240:r=25:d=1,hue=H=2 -c:v libx264
    -pix_fmt yuv444p -output_ts_offset 1)
ky_fixture(format_change.ts DEPENDS size_change_a.ts format_change_b.ts
    COMMAND ${KY_FFMPEG} -nostdin -loglevel error -y -i concat:size_change_a.ts|format_change_b.ts
        -c copy format_change.ts)
