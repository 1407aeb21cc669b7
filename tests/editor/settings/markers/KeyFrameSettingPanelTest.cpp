#include <gtest/gtest.h>

#include <vector>

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "editor/helper/TrackContentType.h"
#include "editor/settings/KeyFrameListWidget.h"
#include "editor/settings/KeyFrameSettingPanel.h"
#include "editor/widgets/CLabel.h"
#include "editor/widgets/CPushButton.h"
#include "tests/editor/model/ProjectModelFixture.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::StandInCalls;

namespace {

// The caption under a tile's picture.
QString captionAt(QGridLayout* grid, int row, int column) {
    QLayoutItem* cell = grid->itemAtPosition(row, column);
    auto* tile = cell ? qobject_cast<QVBoxLayout*>(cell->layout()) : nullptr;
    auto* caption = tile ? qobject_cast<QLabel*>(tile->itemAt(1)->widget()) : nullptr;
    return caption ? caption->text() : QString();
}

using KeyFramePage = kytest::ProjectModelFixture;

}  // namespace

TEST(KeyFrameSettingPanel, NineTilesFourToARowWithTheirPicturesAndTypes) {
    KeyFrameSettingPanel page;
    KeyFrameListWidget* list = page.interpolationList();
    QGridLayout* grid = list->gridLayout();
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->columnCount(), 4);
    EXPECT_EQ(captionAt(grid, 2, 0), QString::fromUtf8("蹦入弹出"));
    EXPECT_EQ(grid->itemAtPosition(2, 1), nullptr) << "the last row holds one tile";
    EXPECT_EQ(captionAt(grid, 0, 2), QString::fromUtf8("缓出"));

    std::vector<int> types;
    QObject::connect(list, &KeyFrameListWidget::signal_changedIndex,
                     [&](KYEdit::KYZUProgressInterpolatorType type) { types.push_back(type); });
    ASSERT_EQ(list->pictures().size(), 9);
    for (CLabel* picture : list->pictures()) {
        EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull()) << "the suffix-less icon paths load";
        QTest::mouseClick(picture, Qt::LeftButton);
    }
    EXPECT_EQ(types, (std::vector<int>{0, 29, 31, 23, 24, 22, 20, 21, 4}));
    EXPECT_EQ(list->clickedIndex(), 8);

    // The caption of "缓出" is no button; its picture twice is two choices.
    types.clear();
    auto* caption = qobject_cast<QLabel*>(
        qobject_cast<QVBoxLayout*>(grid->itemAtPosition(0, 2)->layout())->itemAt(1)->widget());
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_TRUE(types.empty());
    QTest::mouseClick(list->pictures()[2], Qt::LeftButton);
    QTest::mouseClick(list->pictures()[2], Qt::LeftButton);
    EXPECT_EQ(types, (std::vector<int>{31, 31}));
    EXPECT_EQ(list->clickedIndex(), 2);

    for (CPushButton* button : {page.reverseButton(), page.applyToAllButton()}) {
        EXPECT_EQ(button->size(), QSize(20, 20));
        EXPECT_TRUE(button->styleSheet().contains(
            QStringLiteral("QPushButton{border-image:url(:topIcons/topIcons/key_frame_active.png)}")));
    }
}

TEST_F(KeyFramePage, AChoiceWritesAndRedrawsNothing) {
    player(true);
    addContent(2.0);
    KeyFrameSettingPanel page;
    QSignalSpy own(&page, &KeyFrameSettingPanel::signal_ValueChangged);
    QSignalSpy base(&page, &ScrollSettingPanel::signal_ValueChangged);
    selectClip(TrackContentMedia, 0, 40, 8, fixture("clip_video_10s.mp4"));
    StandInCalls::clear();
    for (CLabel* picture : page.interpolationList()->pictures()) QTest::mouseClick(picture, Qt::LeftButton);
    page.updateParamToModel();
    selectClip(TrackContentAudio, 0, 40, 8);
    QTest::mouseClick(page.interpolationList()->pictures()[2], Qt::LeftButton);
    EXPECT_EQ(own.count(), 0);
    EXPECT_EQ(base.count(), 0);
    EXPECT_TRUE(StandInCalls::matching("GLVideoPlayer").isEmpty()) << "no seek, no engine lock";
    EXPECT_EQ(locks(), 0) << "nothing reached the engine";
}
