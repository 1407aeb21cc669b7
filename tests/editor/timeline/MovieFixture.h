#pragma once

#include <memory>
#include <string>

#include <QSize>
#include <QString>

#include "tests/editor/timeline/TimelineFixture.h"
#include "tests/support/editor/ExportNotifier.h"

namespace kytest {

// The timeline over an engine of the test's own player, whose export
// dialogs the test answers, and the project exported as a movie.
class MovieFixture : public TimelineFixture {
protected:
    void TearDown() override {
        if (mPlayer) mPlayer->setNotifier(nullptr);
        TimelineFixture::TearDown();
    }

    // The project at the size.
    void start(QSize size) {
        model().setEditSize(size);
        player(true);
        mNotifier = std::make_unique<ExportNotifier>(*mPlayer);
        mPlayer->setNotifier(mNotifier.get());
    }

    // A clip dropped on a new row at the frame, as long as frames.
    Item* clipAt(int kind, const QString& path, int startFrame, int frames) {
        Item* clip = dropOnNewRow(kind, path, startFrame, frames);
        clip->itemModel()->setDurationFrames(frames);
        clip->updateFromModel();
        return clip;
    }

    // The project exported into the test's folder, under the name.
    std::string exported(const char* name = "movie.mp4") {
        const std::string path = mDir.file(name);
        EXPECT_TRUE(exportAndWait(*mPlayer, QString::fromStdString(path)))
            << mNotifier->boxes.join('\n').toStdString();
        return path;
    }

    std::unique_ptr<ExportNotifier> mNotifier;
};

}  // namespace kytest
