/*
 * Builds one row's header: the kind's icon, a visibility toggle and an audio toggle with a volume
 * slider, these last two hidden until setAudioControlsVisible shows them. The slider holds the
 * volume: the audio toggle only moves it, and onVolume then sets the toggle's status and emits
 * signal_audioChange.
 */
#include "editor/timeline/TrackSettingWidgetItem.h"

#include <QHBoxLayout>
#include <QLabel>

#include "editor/helper/TrackContentType.h"
#include "editor/widgets/CPushButton.h"
#include "editor/widgets/CSlider.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kHeaderWidth = 200;
constexpr int kControlSize = 20;
// A new clip takes its row's volume, a gain of value / 100: a header starts
// (and unmutes) at 100, so that a clip plays and exports at its own level.
constexpr int kStartVolume = 100;

QString borderImage(const char* name) {
    return QStringLiteral("QPushButton{border-image: url(:trackIcons/trackIcons/%1.png);}")
        .arg(QLatin1String(name));
}

CPushButton* toggle(const char* on, const char* off) {
    auto* button = new CPushButton();
    // The order matters: the handlers below take status 0 for the on picture and 1 for the off
    // one.
    button->addStatus(borderImage(on), QString());
    button->addStatus(borderImage(off), QString());
    button->setFixedSize(kControlSize, kControlSize);
    return button;
}

}  // namespace

TrackSettingWidgetItem::TrackSettingWidgetItem(int kind, QWidget* parent) : QWidget(parent), mKind(kind) {
    mMainLayout = new QHBoxLayout(this);
    setAcceptDrops(true);
    setFixedWidth(kHeaderWidth);

    mKindIcon = new QLabel();
    mKindIcon->setFixedSize(kControlSize, kControlSize);
    mKindIcon->setScaledContents(true);
    mKindIcon->setPixmap(kindIcon());
    mVisibilityButton = toggle("visible", "no_visible");

    auto* audioLayout = new QHBoxLayout();
    audioLayout->setContentsMargins(0, 0, 0, 0);
    audioLayout->setSpacing(6);
    mAudioButton = toggle("audio", "no_audio");
    mVolumeSlider = new CSlider(Qt::Horizontal);
    // The range goes first: a Qt slider starts with a maximum of 99, which would cut the start
    // value of 100. Both calls precede the connects, so building a header emits no volume change.
    mVolumeSlider->setRange(0, 100);
    mVolumeSlider->setValue(kStartVolume);
    mVolumeSlider->setFixedWidth(50);
    audioLayout->addWidget(mAudioButton);
    audioLayout->addWidget(mVolumeSlider);

    mMainLayout->addWidget(mKindIcon);
    mMainLayout->addWidget(mVisibilityButton);
    // Only here do the audio controls become children of this widget; until now audioLayout had no
    // parent widget to give them.
    mMainLayout->addLayout(audioLayout);
    mMainLayout->setSpacing(20);
    mMainLayout->setContentsMargins(20, 0, 0, 20);
    mMainLayout->addStretch();
    setAudioControlsVisible(false);

    connect(mVisibilityButton, &CPushButton::signal_currentStatus, this,
            &TrackSettingWidgetItem::onVisibilityStatus);
    connect(mAudioButton, &CPushButton::signal_currentStatus, this, &TrackSettingWidgetItem::onAudioStatus);
    connect(mVolumeSlider, &QAbstractSlider::valueChanged, this, &TrackSettingWidgetItem::onVolume);
}

void TrackSettingWidgetItem::setAudioControlsVisible(bool shown) {
    // Kept as a flag because isVisible() stays false until the parents are shown too, so it can't
    // tell what was asked for.
    mAudioControlsShown = shown;
    mAudioButton->setVisible(shown);
    mVolumeSlider->setVisible(shown);
}

bool TrackSettingWidgetItem::audioControlsVisible() const {
    return mAudioControlsShown;
}

int TrackSettingWidgetItem::volume() const {
    return mVolumeSlider->value();
}

QPixmap TrackSettingWidgetItem::kindIcon() const {
    switch (mKind) {
        case TrackContentMedia:
            return QPixmap(QStringLiteral(":trackIcons/trackIcons/asset.png"));
        case TrackContentAudio:
            return QPixmap(QStringLiteral(":trackIcons/trackIcons/music.png"));
        case TrackContentText:
            return QPixmap(QStringLiteral(":trackIcons/trackIcons/text.png"));
        case TrackContentFilter:
            return QPixmap(QStringLiteral(":trackIcons/trackIcons/filter.png"));
        case TrackContentEffect:
        case TrackContentTransition:
            return QPixmap(QStringLiteral(":trackIcons/trackIcons/effect.png"));
        case TrackContentSticker:
            return QPixmap(QStringLiteral(":trackIcons/trackIcons/sticker.png"));
        default:
            // A kind not listed gets a null pixmap, which leaves the icon label blank.
            return QPixmap();
    }
}

void TrackSettingWidgetItem::onVisibilityStatus(int status) {
    emit signal_visibleChange(status != 1);
}

void TrackSettingWidgetItem::onAudioStatus(int status) {
    // The earlier volume is not remembered: muting at 40 and unmuting gives 100. The slider
    // signals only a changed value, and that signal is what runs onVolume.
    mVolumeSlider->setValue(status == 0 ? kStartVolume : 0);
}

void TrackSettingWidgetItem::onVolume(int value) {
    // Dragging the slider to 0 therefore also switches the toggle to muted, and a value from 1 up
    // switches it back.
    mAudioButton->setCurrentStatus(value <= 0 ? 1 : 0);
    emit signal_audioChange(value);
}

}  // namespace KYZUVideoEngine::Cutbench
