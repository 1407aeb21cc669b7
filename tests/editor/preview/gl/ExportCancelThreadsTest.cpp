// A cancelled export and the user's next edit: the progress dialog's cancel
// ends its modal run at once, while the render thread still unwinds the
// export (its last frame, the encoder, the file); an edit made as soon as
// the dialog is gone must find the export over.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include <QFileInfo>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "editor/model/EditManagerLock.h"
#include "editor/preview/GLVideoPlayerRenderer.h"
#include "tests/editor/preview/gl/PreviewFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/editor/ExportNotifier.h"

using namespace KYZUVideoEngine::Cutbench;

using ExportCancelThreads = kytest::PreviewFixture;

TEST_F(ExportCancelThreads, AnEditAtOnceAfterACancelComesAfterTheExportHasUnwound) {
    startEngine();
    addStill(2.0);
    kytest::TempDir folder;
    std::atomic<int> ended{0};
    const QMetaObject::Connection counting = QObject::connect(
        player().renderer(), &GLVideoPlayerRenderer::signal_exportEnd, player().renderer(),
        [&ended](const QString&, bool) { ended.fetch_add(1); }, Qt::DirectConnection);
    const KYEdit::KYZUResource still(KYEdit::KYZUResourceTypeMediaFile,
                                     std::string(KY_FIXTURE_DIR) + "/editor_still.png");
    const int cancelPoints[] = {10, 40, 80};
    for (int i = 0; i < static_cast<int>(std::size(cancelPoints)); ++i) {
        kytest::ExportNotifier notifier(player());
        notifier.cancelAt = cancelPoints[i];
        player().setNotifier(&notifier);
        const QString path = QString::fromStdString(folder.file("cancelled" + std::to_string(i) + ".mp4"));
        player().exportVideo(path);
        {
            // The user's next edit: a clip made and added as the timeline does.
            EditManagerLock lock(model());
            EXPECT_EQ(ended.load(), i + 1) << "an edit reached the engine while the export cancelled at "
                                           << cancelPoints[i] << " % was still running";
            KYEdit::KYZUMediaTrack* track = lock.editManager()->createMediaTrack(still, 1.0, nullptr);
            ASSERT_NE(track, nullptr);
            lock.editManager()->addGroupAtIndex(0)->addTrackById(track->uuid(), 0.5);
        }
        EXPECT_EQ(notifier.cancelledAt.load(), cancelPoints[i]);
        kytest::drainRenderThread(player());
        EXPECT_FALSE(QFileInfo::exists(path)) << "a cancelled export leaves no file";
        EXPECT_TRUE(notifier.boxes.isEmpty()) << notifier.boxes.join('\n').toStdString();
        player().setNotifier(nullptr);
    }
    QObject::disconnect(counting);
    kytest::redrawAndWait(player());
    EXPECT_FALSE(grab().isNull());
}
