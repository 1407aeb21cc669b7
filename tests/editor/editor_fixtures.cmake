# Media of the editor's tests: a red still for clips of any length, a tone
# for the preview's sound.
ky_media_fixture(editor_still.png -f lavfi -i color=c=red:s=64x36 -frames:v 1)
# Four seconds of a moving pattern with a tone, for clips whose file goes.
ky_media_fixture(editor_av_clip.mp4 -f lavfi -i testsrc=s=64x36:r=25:d=4 -f lavfi
    -i sine=frequency=440:sample_rate=44100:duration=4 -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest)
ky_media_fixture(editor_tone.wav -f lavfi -i sine=frequency=441:sample_rate=44100:duration=4 -ac 2
    -c:a pcm_s16le)
# Waveform sources of known length, 16-bit: 12000 and 30000 mono values,
# 50000 stereo values (the left a wave, the right constant), and 10 s of
# 44.1 kHz stereo.
ky_media_fixture(waveform_12000.wav -f lavfi -i "aevalsrc=sin(n/10):s=8000:d=1.5" -c:a pcm_s16le)
ky_media_fixture(waveform_30000.wav -f lavfi -i "aevalsrc=sin(n/10):s=8000:d=3.75" -c:a pcm_s16le)
ky_media_fixture(waveform_50000.wav -f lavfi -i "aevalsrc=sin(n/10)|-0.5:s=8000:d=3.125" -c:a pcm_s16le)
ky_media_fixture(waveform_10s.wav -f lavfi -i "aevalsrc=sin(n/10)|cos(n/7):s=44100:d=10" -c:a pcm_s16le)
# The preview benchmark's clip: 12 s of 1280x720 at 25 frames a second.
ky_media_fixture(preview_bench_720.mp4 -f lavfi -i testsrc2=s=1280x720:r=25:d=12 -c:v libx264
    -preset ultrafast -pix_fmt yuv420p -g 25)
