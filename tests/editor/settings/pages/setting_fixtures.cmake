# A tone too short for a fade (three tenths of a second).
ky_media_fixture(page_tone_0_3s.wav -f lavfi -i sine=frequency=441:sample_rate=44100:duration=0.3 -ac 2)
