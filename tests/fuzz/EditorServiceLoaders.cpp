// The editor's services that read outside input of their own: the media
// probes, the kind a file's streams give, and the first-frame grab (what they make of a file's streams, and
// the grab's read loop on damaged files), and the downloader's reading of a
// server's header answer and of a URL's file name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include <QByteArray>
#include <QList>
#include <QString>

#include "editor/helper/DownloadPlan.h"
#include "editor/helper/FileTypes.h"
#include "editor/helper/GlobalAudio.h"
#include "editor/helper/GlobalVideo.h"
#include "tests/fuzz/FuzzLoader.h"
#include "tests/support/FileBytes.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

std::string fixture(const std::string& name) {
    return kytest::fileString(std::string(KY_FIXTURE_DIR) + "/" + name);
}

}  // namespace

KY_FUZZ_LOADER(editor_media_probe, kytest::FuzzFormat::kBinary, 300, [] {
    return std::vector{fixture("fuzz_clip.mp4"), fixture("fuzz_clip_turned.mp4"), fixture("fuzz_tone.mp3"),
                       fixture("fuzz_tone.wav")};
})
(const std::string& input, kytest::FuzzScratch& scratch) {
    av_log_set_callback([](void*, int, const char*, va_list) {});
    const QString path = QString::fromStdString(scratch.write("media.mp4", input));
    const VideoMetaData video = GlobalVideo::getVideoMetaData(path);
    EXPECT_GE(video.width, 0);
    const AudioMetaData audio = GlobalAudio::getAudioMetaData(path);
    (void)audio.duration;
    // The kind its streams give, which a media name leaves to them.
    const int kind = contentTypeOf(path);
    EXPECT_TRUE(kind >= 0 && kind <= 3) << kind;
    EXPECT_GE(fileTypeOf(path), 1);
    const QImage frame = GlobalVideo::CreateImgToVideo(path, 0);
    if (!frame.isNull()) {
        EXPECT_EQ(frame.format(), QImage::Format_RGB888);
        (void)frame.pixel(frame.width() - 1, frame.height() - 1);
    }
    // The same picture turned by the file's rotation tag or display matrix.
    const QImage shown = GlobalVideo::shownPicture(path, 0);
    EXPECT_EQ(shown.isNull(), frame.isNull());
    if (!shown.isNull()) {
        EXPECT_TRUE(shown.size() == frame.size() || shown.size() == frame.size().transposed());
        (void)shown.pixel(shown.width() - 1, shown.height() - 1);
    }
}

KY_FUZZ_LOADER(editor_download_header, kytest::FuzzFormat::kBinary, 400, [] {
    return std::vector<std::string>{"1600\nbytes\nhttp://127.0.0.1/media/clip.bin?version=2",
                                    "5368709120\nbytes\nhttp://host/a/", "15\nnone\nhttp://host/%2E%2E",
                                    "\n\nhttp://host"};
})
(const std::string& input, kytest::FuzzScratch& /*scratch*/) {
    const QList<QByteArray> fields = QByteArray::fromStdString(input).split('\n');
    const DownloadPlan plan = planDownload(fields.value(0), fields.value(1));
    ASSERT_FALSE(plan.parts.isEmpty());
    if (plan.ranged()) {
        // The ranges follow each other and cover the resource exactly.
        qint64 next = 0;
        for (const DownloadPart& part : plan.parts) {
            ASSERT_EQ(part.first, next);
            ASSERT_GE(part.length(), 1);
            next = part.last + 1;
        }
        ASSERT_EQ(quint64(next), plan.totalSize);
    } else {
        ASSERT_EQ(plan.parts.size(), 1);
    }
    const QString name = downloadFileName(QString::fromUtf8(fields.value(2)));
    ASSERT_FALSE(name.isEmpty());
    ASSERT_FALSE(name.contains('/'));
    ASSERT_NE(name, "..");
    ASSERT_NE(name, ".");
}
