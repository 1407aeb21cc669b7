# Sound at a clip's two ends: 2 s of a 440 Hz left and a quieter 660 Hz
# right channel at 48 kHz, in each codec and container the readers take, for
# the table tests of a read back at the start and of sound lengths. The
# encoders run on one thread and the muxers write no version, so every
# machine with the same FFmpeg makes the same bytes; the tests take what they
# compare with from ffmpeg's own decode of the file all the same.
set(KY_SOUND_TONE "aevalsrc=sin(2*PI*440*t)|0.5*sin(2*PI*660*t):s=48000:d=2")
set(KY_SOUND_EXACT -fflags +bitexact -flags:a +bitexact -threads 1)
# Transport and program streams, whose lengths are time-stamp spans.
ky_media_fixture(sound_ac3.ts -f lavfi -i ${KY_SOUND_TONE} ${KY_SOUND_EXACT} -c:a ac3 -f mpegts)
ky_media_fixture(sound_mp2.ts -f lavfi -i ${KY_SOUND_TONE} ${KY_SOUND_EXACT} -c:a mp2 -f mpegts)
ky_media_fixture(sound_mp2.mpg -f lavfi -i ${KY_SOUND_TONE} ${KY_SOUND_EXACT} -c:a mp2 -f mpeg)
# Raw AC-3, stereo and 5.1.
ky_media_fixture(sound_tone.ac3 -f lavfi -i ${KY_SOUND_TONE} ${KY_SOUND_EXACT} -c:a ac3)
ky_media_fixture(sound_51.ac3 -f lavfi
    -i "aevalsrc=sin(2*PI*440*t)|0.5*sin(2*PI*660*t)|0.3*sin(2*PI*550*t)|0.2*sin(2*PI*110*t)|0.4*sin(2*PI*330*t)|0.4*sin(2*PI*880*t):c=5.1:s=48000:d=2"
    ${KY_SOUND_EXACT} -c:a ac3)
# AAC in MP4 (its edit list trims the priming) and as raw ADTS frames.
ky_media_fixture(sound_aac.m4a -f lavfi -i ${KY_SOUND_TONE} ${KY_SOUND_EXACT} -c:a aac)
ky_media_fixture(sound_aac.aac -f lavfi -i ${KY_SOUND_TONE} ${KY_SOUND_EXACT} -c:a aac -f adts)
# MP3 with a LAME header (encoder delay and end padding), Opus in Ogg
# (pre-skip), FLAC and PCM.
ky_media_fixture(sound_lame.mp3 -f lavfi -i ${KY_SOUND_TONE} ${KY_SOUND_EXACT} -c:a libmp3lame)
ky_media_fixture(sound_tone.opus -f lavfi -i ${KY_SOUND_TONE} ${KY_SOUND_EXACT} -c:a libopus -b:a 128k)
ky_media_fixture(sound_tone.flac -f lavfi -i ${KY_SOUND_TONE} ${KY_SOUND_EXACT} -c:a flac)
ky_media_fixture(sound_s16.wav -f lavfi -i ${KY_SOUND_TONE} ${KY_SOUND_EXACT} -c:a pcm_s16le)
# The decode benchmark's AC-3 row: 60 s in a transport stream, as cameras
# write it.
ky_media_fixture(audio_bench_48000_330_ac3.ts -f lavfi -i sine=frequency=330:sample_rate=48000:duration=60
    -ac 2 ${KY_SOUND_EXACT} -c:a ac3 -b:a 192k -f mpegts)
