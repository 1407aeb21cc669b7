# Media of the editor's tests: a red still for clips of any length, a tone
# for the preview's sound.
ky_media_fixture(editor_still.png -f lavfi -i color=c=red:s=64x36 -frames:v 1)
ky_media_fixture(editor_tone.wav -f lavfi -i sine=frequency=441:sample_rate=44100:duration=4 -ac 2
    -c:a pcm_s16le)
