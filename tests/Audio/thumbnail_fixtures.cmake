# The thumbnails' material: exactly 100,000 samples (195 whole blocks of 512
# and a partial one), and for the benchmark ten minutes of stereo AAC.
ky_media_fixture(thumb_100000.wav -f lavfi -i sine=frequency=441:sample_rate=44100
    -af atrim=end_sample=100000 -c:a pcm_f32le)
ky_media_fixture(thumb_bench_10min.m4a -f lavfi -i sine=frequency=330:sample_rate=44100:duration=600
    -f lavfi -i sine=frequency=550:sample_rate=44100:duration=600
    -filter_complex [0:a][1:a]amerge=inputs=2 -c:a aac -b:a 128k)
