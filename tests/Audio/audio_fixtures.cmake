# Audio that the audio engine's tests and benchmark read, all from lavfi
# sources. 441 Hz at 44100 Hz repeats every 100 samples; the ramps hold
# n / 2^20 at sample n, exact in float, so a sample tells where it came from.

set(KY_SINE441 sine=frequency=441:sample_rate=44100:duration=2)
ky_media_fixture(audio_mono441.wav -f lavfi -i ${KY_SINE441} -ac 1 -c:a pcm_f32le)
# The same samples raw, to compare with what the readers decode.
ky_media_fixture(audio_mono441.f32 -f lavfi -i ${KY_SINE441} -ac 1 -f f32le)
# FLAC frames of 4608 samples, longer than a reader's default buffer.
ky_media_fixture(audio_mono441.flac -f lavfi -i ${KY_SINE441} -c:a flac -frame_size 4608)
# Six channels of constant levels 0.1 ... 0.6 in 16-bit samples.
ky_media_fixture(audio_six.wav -f lavfi -i aevalsrc=0.1|0.2|0.3|0.4|0.5|0.6:c=5.1:s=48000:d=1)
# AAC as raw ADTS frames and in MP4.
ky_media_fixture(audio_tone.aac -f lavfi -i sine=d=2 -c:a aac -f adts)
ky_media_fixture(audio_tone.m4a -f lavfi -i sine=d=2 -c:a aac)

ky_media_fixture(audio_ramp44k.wav -f lavfi -i aevalsrc=n/1048576:s=44100:d=4 -c:a pcm_f32le)
ky_media_fixture(audio_ramp48k.wav -f lavfi -i aevalsrc=n/1048576:s=48000:d=4 -c:a pcm_f32le)
ky_media_fixture(audio_half3s.wav -f lavfi -i aevalsrc=0.5:s=44100:d=3 -c:a pcm_f32le)
# Two seconds of a sequence: one of 0.25, one of -0.5.
ky_media_fixture(audio_quarter1s.wav -f lavfi -i aevalsrc=0.25:s=44100:d=1 -c:a pcm_f32le)
ky_media_fixture(audio_minushalf1s.wav -f lavfi -i aevalsrc=-0.5:s=44100:d=1 -c:a pcm_f32le)
# A video that carries sound, for the render root's hand-off to the engine.
ky_media_fixture(audio_sounding_video_4s.mp4 -f lavfi -i color=c=red:s=32x32:r=25:d=4
    -f lavfi -i sine=frequency=441:sample_rate=44100:duration=4
    -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest)

# The mixing benchmark's material: 60 s at 44.1 and 48 kHz, stereo AAC.
foreach(rate 44100 48000)
    foreach(freq 330 550)
        ky_media_fixture(audio_bench_${rate}_${freq}.m4a
            -f lavfi -i sine=frequency=${freq}:sample_rate=${rate}:duration=60 -ac 2 -c:a aac -b:a 128k)
    endforeach()
endforeach()
# The rate and speed stages' benchmark reads plain 16-bit WAV, cheap to decode
# on both sides.
foreach(rate 44100 48000)
    ky_media_fixture(audio_bench_${rate}.wav
        -f lavfi -i sine=frequency=440:sample_rate=${rate}:duration=60 -ac 2)
endforeach()
