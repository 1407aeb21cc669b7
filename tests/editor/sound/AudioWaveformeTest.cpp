/*
 * Checks how a sound file becomes 20000 waveform points, how those points are cached by path, and
 * how they are drawn. The expected points are worked out here from the WAV file's own data chunk,
 * independently of the decoder. Loading can be direct or through a queue that announces each file
 * by a signal. The view and the image cache are shared instances that live on between tests, so
 * the files are copied to a folder of each test's own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QtEndian>

#include "editor/helper/ImageCache.h"
#include "editor/sound/AudioWaveforme.h"
#include "editor/sound/WaveformDecoder.h"
#include "editor/sound/WaveformPoints.h"
#include "tests/support/TempDir.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

QString fixture(const char* name) {
    return QString::fromStdString(std::string(KY_FIXTURE_DIR) + "/" + name);
}

// The 16-bit values of a PCM WAV file, read from its data chunk.
std::vector<int16_t> wavValues(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    // The first chunk follows the 12 bytes of the RIFF tag, the size and the WAVE tag.
    int at = 12;
    while (at + 8 <= bytes.size()) {
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (bytes.mid(at, 4) == "data") {
            // A truncated file holds less than its chunk size states, so the length is cut to the
            // bytes present.
            const int length = std::min<int>(static_cast<int>(size), bytes.size() - at - 8);
            std::vector<int16_t> values(static_cast<size_t>(length / 2));
            std::memcpy(values.data(), bytes.constData() + at + 8, values.size() * 2);
            return values;
        }
        at += 8 + static_cast<int>(size);
    }
    return {};
}

// What the points of a file must be: its values at i * step, then zeros.
QVector<float> expectedPoints(const std::vector<int16_t>& values) {
    const size_t n = values.size();
    // The division drops its remainder: 50000 values give step 2, but 30000 give step 1, so their
    // last 10000 are never reached.
    const size_t step = n <= 20000 ? 1 : n / 20000;
    QVector<float> points(20000, 0.0f);
    // The bound on i * step matters for short files: with 12000 values the loop ends there and the
    // other 8000 points stay zero.
    for (size_t i = 0; i < 20000 && i * step < n; ++i) points[static_cast<int>(i)] = values[i * step];
    return points;
}

class Waveform : public ::testing::Test {
protected:
    // Gives the test a copy it may cut or rename. The cache is keyed by path, so a new name also
    // starts without cached points.
    QString copy(const char* name, const std::string& as) {
        const QString target = QString::fromStdString(folder.file(as));
        QFile::copy(fixture(name), target);
        return target;
    }
    kytest::TempDir folder;
};

}  // namespace

TEST_F(Waveform, PointsAreTheValuesAtAWholeStepThenZeros) {
    struct Case {
        const char* file;
        int step;
    };
    // 12000 values: all of them; 30000: step 1, the first 20000; 50000 of
    // stereo: every second one, the left channel.
    const Case cases[] = {{"waveform_12000.wav", 1}, {"waveform_30000.wav", 1}, {"waveform_50000.wav", 2}};
    for (const Case& c : cases) {
        const QString path = copy(c.file, c.file);
        bool decoded = false;
        const QVector<float> points = loadWaveformPoints(path, WaveformDecoder(), &decoded);
        EXPECT_TRUE(decoded) << c.file;
        const std::vector<int16_t> values = wavValues(path);
        ASSERT_FALSE(values.empty()) << c.file;
        EXPECT_EQ(points, expectedPoints(values)) << c.file;
        EXPECT_EQ(ImageCache::instance()->waveformData(path), points) << c.file;
        if (c.step == 2) {
            // Step 2 over interleaved stereo takes the values 0, 2, 4 and so on, one channel only.
            for (int i = 0; i < 200; ++i)
                EXPECT_NE(points[i], -16384.0f) << "point " << i << " is the right channel";
        }
    }
    EXPECT_EQ(loadWaveformPoints(copy("waveform_12000.wav", "again.wav"), WaveformDecoder()).mid(12000),
              QVector<float>(8000, 0.0f));
}

TEST_F(Waveform, AFileShorterThanItsHeaderSaysIsReadAgainWithItsTrueStep) {
    const QString path = copy("waveform_10s.wav", "cut.wav");
    QFile file(path);
    // The header still states the full length. 882000 values would mean step 44, while half of
    // them, 441000, need step 22; keeping the stated step would fill only half the points.
    ASSERT_TRUE(file.resize(file.size() / 2));
    const std::vector<int16_t> values = wavValues(path);
    ASSERT_LT(values.size(), 882000u);
    EXPECT_EQ(WaveformDecoder().decode(path), expectedPoints(values));
}

TEST_F(Waveform, WhatGivesNoPointsDrawsTheBackgroundAlone) {
    const QString garbage = QString::fromStdString(folder.write("noise.mp3", std::string(4096, 'x')));
    const QString notAudio = copy("editor_still.png", "picture.png");
    // The content is good sound here; the suffix alone keeps it from being drawn.
    const QString wrongSuffix = copy("waveform_12000.wav", "tone.txt");
    for (const QString& path :
         {garbage, notAudio, wrongSuffix, QString::fromStdString(folder.file("gone.wav"))}) {
        const QImage picture = AudioWaveforme::instance()->renderWaveform(path, QSize(200, 35)).toImage();
        ASSERT_EQ(picture.size(), QSize(200, 35)) << path.toStdString();
        bool background = true;
        for (int y = 0; y < 35; ++y) {
            for (int x = 0; x < 200; ++x)
                background = background && picture.pixelColor(x, y) == QColor(5, 82, 104);
        }
        EXPECT_TRUE(background) << path.toStdString();
    }
    EXPECT_TRUE(ImageCache::instance()->waveformData(garbage).isEmpty());
    EXPECT_EQ(AudioWaveforme::instance()->size(), QSize(200, 35));
}

TEST_F(Waveform, PointsLieAtTheExactShareOfTheWidthAndEqualPointsOnTheMiddleLine) {
    // Each point is worth 432000 / 20000 = 21.6 pixels. Point 19999 lies at 431978.4, and the
    // fraction is dropped at the end; a spacing cut to 21 beforehand would put it at 419979.
    EXPECT_EQ(AudioWaveforme::pointPosition(19999, 20000, 0, -1, 1, QSize(432000, 35), 0, 3).x(), 431978.0);
    EXPECT_EQ(AudioWaveforme::pointPosition(1, 20000, 0, -1, 1, QSize(432000, 35), 10, 3).x(), 31.0);
    // The largest value lies on the margin of 3 and the smallest at 35 - 3 = 32, since y grows
    // downwards.
    EXPECT_EQ(AudioWaveforme::pointPosition(5, 20000, 1, -1, 1, QSize(200, 35), 0, 3).y(), 3.0);
    EXPECT_EQ(AudioWaveforme::pointPosition(5, 20000, -1, -1, 1, QSize(200, 35), 0, 3).y(), 32.0);
    // With equal minimum and maximum there is no range to divide by, so the middle of the height,
    // 35 / 2, is used.
    EXPECT_EQ(AudioWaveforme::pointPosition(5, 20000, 7, 7, 7, QSize(200, 35), 0, 3).y(), 17.5);

    // A file of one value everywhere draws a line, not nothing.
    const QString flat = QString::fromStdString(folder.file("flat.wav"));
    // The points are planted in the cache, since the file made on the next line is empty and has
    // no sound to decode.
    ImageCache::instance()->setWaveformData(flat, QVector<float>(20000, 100.0f));
    QFile(flat).open(QIODevice::WriteOnly);
    const QImage picture = AudioWaveforme::instance()->renderWaveform(flat, QSize(100, 35)).toImage();
    EXPECT_NE(picture.pixelColor(50, 17), QColor(5, 82, 104));
    EXPECT_EQ(picture.pixelColor(50, 5), QColor(5, 82, 104));
}

TEST_F(Waveform, QueuedFilesAreDecodedOnceEachInOrder) {
    QStringList queued;
    for (int i = 0; i < 50; ++i) queued << copy("waveform_12000.wav", "queued" + std::to_string(i) + ".wav");
    // The first path comes a second time, so 51 announcements are due for 50 different files.
    queued << queued.first();
    AudioWaveforme* view = AudioWaveforme::instance();
    // The spy has to listen before the first file is queued, or an early announcement could be
    // missed.
    QSignalSpy loaded(view, &AudioWaveforme::audioLoaded);
    for (const QString& path : queued) view->loadAudio(path);
    while (loaded.size() < queued.size()) ASSERT_TRUE(loaded.wait(10000)) << loaded.size();
    EXPECT_EQ(view->pendingFiles(), 0);
    for (int i = 0; i < queued.size(); ++i) {
        EXPECT_EQ(loaded[i].at(0).toString(), queued[i]) << i;
        // The flag is true for a file that was decoded now and false for one whose points were
        // already cached.
        EXPECT_EQ(loaded[i].at(1).toBool(), i < 50) << "the repeated path is only looked up";
        EXPECT_EQ(ImageCache::instance()->waveformData(queued[i]).size(), 20000);
    }
}
