# Audio inputs of the audio reader and the export audio composer tests.
set(ky_output_sine "sine=sample_rate=44100")

# Exactly 100 ADTS frames of AAC.
ky_media_fixture(reader_100frames.aac -f lavfi -i ${ky_output_sine}:frequency=440:duration=3
    -c:a aac -b:a 128k -frames:a 100 -f adts)
# PCM in WAV declares no frame size.
ky_media_fixture(reader_pcm.wav -f lavfi -i ${ky_output_sine}:frequency=440:duration=1 -c:a pcm_s16le)

# Two tracks to mix, and what FFmpeg's own mixer makes of them.
ky_media_fixture(mix_440_2s.aac -f lavfi -i ${ky_output_sine}:frequency=440:duration=2 -c:a aac -b:a 128k -f adts)
ky_media_fixture(mix_660_3s.aac -f lavfi -i ${ky_output_sine}:frequency=660:duration=3 -c:a aac -b:a 128k -f adts)
ky_fixture(mix_reference.f32 DEPENDS mix_440_2s.aac mix_660_3s.aac
    COMMAND ${KY_FFMPEG} -nostdin -hide_banner -loglevel error -y -i mix_440_2s.aac -i mix_660_3s.aac
        -filter_complex amix=inputs=2:normalize=0 -ac 1 -ar 44100 -f f32le mix_reference.f32)
