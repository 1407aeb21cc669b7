# One small file of every kind of media the import dialog offers beyond the
# first MP4, MOV, AVI, PNG, JPEG, BMP, GIF, MP3 and WAV ones: video in the
# containers and codecs such files usually hold, sound in its usual
# containers, and stills. Each from one encoder thread, bit-exact.
set(KY_KIND_PICTURE "testsrc2=s=64x36:r=10:d=1")
set(KY_KIND_TONE "sine=frequency=440:sample_rate=44100:duration=1")
set(KY_KIND_EXACT -threads 1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact)
foreach(kind mkv ts 3gp)
    ky_media_fixture(kind_clip.${kind} -f lavfi -i ${KY_KIND_PICTURE} -c:v libx264 -preset ultrafast
        -pix_fmt yuv420p ${KY_KIND_EXACT})
endforeach()
ky_media_fixture(kind_clip.m4v -f lavfi -i ${KY_KIND_PICTURE} -c:v libx264 -preset ultrafast -pix_fmt yuv420p
    ${KY_KIND_EXACT} -f mp4)
ky_media_fixture(kind_clip.mts -f lavfi -i ${KY_KIND_PICTURE} -c:v libx264 -preset ultrafast -pix_fmt yuv420p
    ${KY_KIND_EXACT} -f mpegts)
ky_media_fixture(kind_clip.m2ts -f lavfi -i ${KY_KIND_PICTURE} -c:v libx264 -preset ultrafast
    -pix_fmt yuv420p ${KY_KIND_EXACT} -f mpegts -mpegts_m2ts_mode 1)
ky_media_fixture(kind_clip.webm -f lavfi -i ${KY_KIND_PICTURE} -c:v libvpx -b:v 200k ${KY_KIND_EXACT})
foreach(kind mpg mpeg)
    ky_media_fixture(kind_clip.${kind} -f lavfi -i ${KY_KIND_PICTURE} -c:v mpeg1video -r 25 ${KY_KIND_EXACT}
        -f mpeg)
endforeach()
ky_media_fixture(kind_clip.flv -f lavfi -i ${KY_KIND_PICTURE} -c:v flv ${KY_KIND_EXACT})
ky_media_fixture(kind_clip.wmv -f lavfi -i ${KY_KIND_PICTURE} -c:v wmv2 ${KY_KIND_EXACT} -f asf)
ky_media_fixture(kind_song.m4a -f lavfi -i ${KY_KIND_TONE} -c:a aac -b:a 64k ${KY_KIND_EXACT} -f ipod)
ky_media_fixture(kind_song.aac -f lavfi -i ${KY_KIND_TONE} -c:a aac -b:a 64k ${KY_KIND_EXACT} -f adts)
ky_media_fixture(kind_song.flac -f lavfi -i ${KY_KIND_TONE} -c:a flac ${KY_KIND_EXACT})
foreach(kind ogg oga)
    ky_media_fixture(kind_song.${kind} -f lavfi -i ${KY_KIND_TONE} -c:a libvorbis ${KY_KIND_EXACT} -f ogg)
endforeach()
ky_media_fixture(kind_song.opus -f lavfi -i ${KY_KIND_TONE} -c:a libopus -b:a 32k ${KY_KIND_EXACT} -ar 48000
    -f opus)
foreach(kind tif tiff)
    ky_media_fixture(kind_still.${kind} -f lavfi -i testsrc2=s=64x36 -frames:v 1 -c:v tiff ${KY_KIND_EXACT})
endforeach()
ky_media_fixture(kind_still.webp -f lavfi -i testsrc2=s=64x36 -frames:v 1 -c:v libwebp -lossless 1
    ${KY_KIND_EXACT})
ky_media_fixture(kind_photo.jpg -f lavfi -i testsrc2=s=64x36 -frames:v 1 ${KY_KIND_EXACT})
# A movie with sound and a still, to be imported under names of other kinds.
ky_media_fixture(kind_talk.mp4 -f lavfi -i ${KY_KIND_PICTURE} -f lavfi -i ${KY_KIND_TONE} -c:v libx264
    -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 64k -shortest ${KY_KIND_EXACT})
ky_media_fixture(kind_still.png -f lavfi -i testsrc2=s=64x36 -frames:v 1 ${KY_KIND_EXACT})
