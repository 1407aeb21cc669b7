/*
 * Drives the one shared cache from two threads at once, so that a deadlock or an unguarded access
 * between storing samples and rendering waveforms has a chance to show.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "editor/helper/ImageCache.h"
#include "editor/timeline/TimelineWaveform.h"
#include "tests/support/editor/TimelineRuler.h"

using namespace KYZUVideoEngine::Cutbench;

// The loading thread stores samples while the GUI thread paints waveforms,
// whose view reads samples inside the cache's waveform section.
TEST(ImageCacheThreads, SamplesAreStoredWhileWaveformsPaint) {
    const QString tone = QString::fromStdString(std::string(KY_FIXTURE_DIR) + "/helper_tone.mp3");
    ImageCache* cache = ImageCache::instance();
    kytest::TimelineRuler ruler;
    std::atomic<bool> painting{true};
    std::thread loader([&] {
        for (int i = 0; painting.load(); ++i) {
            const QString path = QStringLiteral("/loaded/%1.mp3").arg(i);
            cache->setWaveformData(path, QVector<float>(2000, float(i)));
            EXPECT_EQ(cache->waveformData(path).size(), 2000);
            if (i == 3) cache->setWaveformData(tone, QVector<float>(20000, 1.0f));
        }
    });
    // A change of zoom asks for a picture of another width, so the rounds keep rendering instead
    // of reusing one waveform.
    for (int zoom = 1; zoom <= 18; ++zoom) {
        ruler.setZoomLevel(zoom);
        EXPECT_FALSE(timelineWaveform(tone).isNull()) << zoom;
    }
    // The loader runs until this flag falls, so it must be cleared before join(), which would
    // otherwise wait forever.
    painting.store(false);
    loader.join();
}
