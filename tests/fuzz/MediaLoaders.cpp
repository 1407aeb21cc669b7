// Media files as the engine opens them: MP4, Matroska and MPEG-TS through
// the FFmpeg video and audio readers, sound (MP3 with a cover, AC-3, PCM in
// WAV) through both audio readers, PNG, JPEG and deep stills (16-bit grey,
// float) through the image loader, GIF through the GIF decoder and its frame
// provider, the pictures no reader reads (HEIC, animated WebP) through their
// check; and each kind as the file source of a layer in a render root.
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "Render/Audio/AudioBuffer.h"
#include "Render/Audio/AudioFFmpegReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/FFAudioReader.h"
#include "Render/Media/FFVideoReader.h"
#include "Render/Media/GifDecoder.h"
#include "Render/Media/GifSourceProvider.h"
#include "Render/Media/ImageLoader.h"
#include "Render/Media/PixelFormatCodes.h"
#include "Render/Media/UnreadMediaCheck.h"
#include "tests/fuzz/FuzzGraphRoot.h"
#include "tests/fuzz/FuzzLoader.h"
#include "tests/support/ExifJpeg.h"
#include "tests/support/FileBytes.h"

using namespace KYVideoEngine::Core;

namespace {

std::string fixture(const std::string& name) {
    // Hands back the bytes of the file, not its path, as a seed is the input text itself. The
    // loaders write these bytes, or a changed form of them, to a scratch file before anything
    // opens them.
    return kytest::fileString(std::string(KY_FIXTURE_DIR) + "/" + name);
}

// FFmpeg reports every damaged packet on standard error; the harness only
// wants to hear of faults.
void quietFFmpeg() {
    // The callback belongs to the whole process, not to one reader, so setting it again for each
    // input changes nothing. It has to be in place before a reader opens its file, since opening
    // can already log.
    av_log_set_callback([](void*, int, const char*, va_list) {});
}

// The file as the source of a layer of a small root, drawn for two frames.
void showInRoot(const std::string& path) {
    kytest::FuzzGraphRoot root;
    root.tpl().root().addFileSource(path, "media", 0.0, "");
    // The layer finds its file through the id "media", which must match the one given to
    // addFileSource. Its range covers all 50 frames, 2 s at 25 fps, so both frames drawn, 0 and 12
    // (0.48 s), fall inside it.
    root.load(R"({"fps": 25, "duration": 50, "layers": [{"type": 1, "source": "media", "range": [0, 50]}]})");
    root.renderFrame(0);
    root.renderFrame(12);
}

void readVideo(const std::string& path) {
    quietFFmpeg();
    {
        // The block closes this reader before the audio reader and then the root open the same
        // path.
        FFVideoReader reader(path, kPixelFormatRGBA);
        if (reader.isValid()) {
            // A frame is converted only after a decode that succeeded. The loop ends at the first
            // failure, so a short or damaged stream gives fewer than four.
            for (int i = 0; i < 4 && reader.decodeNextFrame(); ++i) (void)reader.convertedFrame();
            reader.seekTo(TimeUnit(0.25, 25.0));
            (void)reader.convertedFrame();
            reader.seekToFrame(3);
            // 2^40 lies far past the end of the seed clips. The probe and the scan below then
            // start from a reader left wherever this seek put it.
            reader.seekExact(int64_t{1} << 40);
            // One probe serves both calls below, so the start time and the frame count are worked
            // out from the same stream facts.
            const FFStreamProbe probe = reader.streamProbe();
            (void)reader.streamStartPts(probe);
            (void)reader.countFramesByScan(probe);
            reader.seekTo(TimeUnit(1e9, 25.0));
        }
    }
    {
        // Opened whether or not the video reader accepted the file: a file whose picture stream is
        // broken can still have sound to read.
        FFAudioReader audio(path);
        if (audio.isValid()) {
            for (int i = 0; i < 8 && audio.decodeNextFrame(); ++i) {
            }
            // Both bounds are set on a reader that has already decoded, and before the seek, so
            // the seek and the reads after it run under them.
            audio.setStartOffset(-100);
            audio.setEndTime(300);
            audio.seekMs(200);
            for (int i = 0; i < 4 && audio.decodeNextFrame(); ++i) {
            }
        }
    }
    // The root opens the path by itself, so this runs even when both readers refused the file.
    showInRoot(path);
}

// The path and the bytes must hold the same input, so that loading from the file and from memory
// meet the same data. Each caller writes the bytes to the path just before.
void readImage(const std::string& path, const std::string& bytes) {
    ImageLoader* loader = ImageLoader::instance();
    (void)loader->imageType(path);
    // Zeroed so that a refused file leaves defined values. The later calls share these variables
    // and may start from what an earlier one stored.
    int width = 0;
    int height = 0;
    int format = 0;
    bool bottomUp = false;
    loader->readSize(path, width, height);
    // The caller owns the pixels and releases them with free. A failed load needs no check,
    // because free accepts null.
    std::free(loader->load(path, width, height, format, bottomUp));
    // A view of the string, not a copy: bytes must stay alive and unchanged through both memory
    // calls.
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    loader->readSizeFromMemory(data, bytes.size(), width, height);
    std::free(loader->loadFromMemory(data, bytes.size(), width, height, format, bottomUp));
    std::free(loader->loadScaled(path, format, 8, 6, bottomUp));
    showInRoot(path);
}

// Both audio readers: straight reads, seeks (with their pre-roll) and a
// clip of the export reader.
void readSound(const std::string& path) {
    quietFFmpeg();
    {
        FFAudioReader reader(path);
        if (reader.isValid()) {
            for (int i = 0; i < 6 && reader.decodeNextFrame(); ++i) {
            }
            reader.seekMs(150);
            for (int i = 0; i < 3 && reader.decodeNextFrame(); ++i) {
            }
            reader.setStartOffset(-50);
            reader.setEndTime(100);
            // No count limits this loop, unlike those above; it ends only when the reader reports
            // no more frames, at its end time or the end of the data.
            while (reader.decodeNextFrame()) {
            }
        }
    }
    KYVideoEngine::Audio::AudioFFmpegReader playback(path.c_str());
    if (!playback.isValid()) return;
    // The two channels of 1024 samples must hold what each read below asks for. The raw pointers
    // taken from the buffer are good only while it lives, so it is declared outside the loop.
    KYVideoEngine::Audio::AudioBuffer<float> buffer(2, 1024);
    float* channels[2] = {buffer.writePointer(0), buffer.writePointer(1)};
    // The order matters: 1024 carries on where the first read ended, 1200 steps back into the span
    // just read (1024 to 2047), 300 goes back further, and 2^40 lies far past the end.
    for (const int64_t start : {int64_t{0}, int64_t{1024}, int64_t{1200}, int64_t{300}, int64_t{1} << 40})
        playback.read(channels, 2, start, 1024);
}

}  // namespace

KY_FUZZ_LOADER(media_sound, kytest::FuzzFormat::kBinary, 60, [] {
    return std::vector{fixture("fuzz_tone.mp3"), fixture("fuzz_tone.ac3"), fixture("fuzz_tone.wav")};
})
(const std::string& input, kytest::FuzzScratch& scratch) {
    // One neutral name serves all three kinds, so the extension does not tell them apart and the
    // format has to be found from the content.
    readSound(scratch.write("tone.audio", input));
}

KY_FUZZ_LOADER(image_deep, kytest::FuzzFormat::kBinary, 120, [] {
    return std::vector{fixture("fuzz_grey16.png"), fixture("fuzz_grey.pfm")};
})
(const std::string& input, kytest::FuzzScratch& scratch) {
    readImage(scratch.write("deep.image", input), input);
}

KY_FUZZ_LOADER(media_unread, kytest::FuzzFormat::kBinary, 120, [] {
    return std::vector{kytest::fileString(std::string(KY_SOURCE_DIR) + "/tests/data/media/still.heic"),
                       fixture("fuzz_anim.webp")};
})
(const std::string& input, kytest::FuzzScratch& scratch) {
    const std::string path = scratch.write("picture.unread", input);
    (void)UnreadMediaCheck::kindOfBytes(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    (void)UnreadMediaCheck::refuses(path);
    // Run whatever the two checks answered, so the image loader and the root also meet pictures
    // that the check would turn away.
    readImage(path, input);
}

KY_FUZZ_LOADER(media_mp4, kytest::FuzzFormat::kBinary, 100,
               [] { return std::vector{fixture("fuzz_clip.mp4")}; })
(const std::string& input, kytest::FuzzScratch& scratch) {
    readVideo(scratch.write("clip.mp4", input));
}

KY_FUZZ_LOADER(media_mkv, kytest::FuzzFormat::kBinary, 80,
               [] { return std::vector{fixture("fuzz_clip.mkv")}; })
(const std::string& input, kytest::FuzzScratch& scratch) {
    readVideo(scratch.write("clip.mkv", input));
}

KY_FUZZ_LOADER(media_ts, kytest::FuzzFormat::kBinary, 80, [] { return std::vector{fixture("fuzz_clip.ts")}; })
(const std::string& input, kytest::FuzzScratch& scratch) {
    readVideo(scratch.write("clip.ts", input));
}

KY_FUZZ_LOADER(image_png, kytest::FuzzFormat::kBinary, 200, [] {
    return std::vector{fixture("fuzz_picture.png"), fixture("fuzz_palette.png")};
})
(const std::string& input, kytest::FuzzScratch& scratch) {
    readImage(scratch.write("picture.png", input), input);
}

KY_FUZZ_LOADER(image_jpeg, kytest::FuzzFormat::kBinary, 200, [] {
    const std::string jpeg = fixture("fuzz_picture.jpg");
    // One JPEG gives two seeds, as it is and with EXIF orientation 6, a quarter turn that swaps
    // the shown width and height.
    return std::vector{jpeg, kytest::withExifOrientation(jpeg, 6)};
})
(const std::string& input, kytest::FuzzScratch& scratch) {
    readImage(scratch.write("picture.jpg", input), input);
}

KY_FUZZ_LOADER(image_gif, kytest::FuzzFormat::kBinary, 200,
               [] { return std::vector{fixture("fuzz_anim.gif")}; })
(const std::string& input, kytest::FuzzScratch& scratch) {
    const std::string path = scratch.write("anim.gif", input);
    {
        // The width is asked for without a validity check, so this also covers a decoder whose
        // file was damaged. The block ends its life before the provider opens the same path.
        GifDecoder header(path, false);
        (void)header.width();
    }
    {
        GifSourceProvider provider(path, true);
        if (provider.isValid()) {
            for (int i = 0; i < 6; ++i) provider.nextFrame(nullptr);
            provider.seekTo(nullptr, TimeUnit(0.3, 25.0));
            // The copy is the caller's to free, apart from the provider's own life.
            std::free(provider.copyPixels());
        }
    }
    showInRoot(path);
}
