#include "editor/model/ProjectModel.h"

#include <utility>

#include <QDebug>

#include "Render/Edit/KYZUEditManager.h"
#include "editor/helper/FileTypes.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/AudioManager.h"
#include "editor/model/CanvasRefit.h"
#include "editor/model/EditManagerLock.h"
#include "editor/model/EditResizer.h"
#include "editor/model/ProjectPreview.h"
#include "editor/model/ProjectTimeline.h"
#include "editor/model/ProjectWindow.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// Setting pages of the resource column.
constexpr int kMediaPage = 7;
constexpr int kStickerPage = 8;
constexpr int kAudioPage = 9;
constexpr int kTextPage = 10;
constexpr int kFilterPage = 11;
constexpr int kEffectPage = 12;
constexpr int kLibraryPage = 15;

// Tool-bar buttons.
constexpr int kDeleteButton = 1;
constexpr int kSplitButton = 2;
constexpr int kCopyButton = 3;
constexpr int kKeyFrameButton = 4;
constexpr int kFreezeButton = 5;

// How far inside the selected clip the time pointer must be for a split.
constexpr int kToolMarginFrames = 2;

// The project is rebuilt where its GL objects live: on the preview's render
// thread, with the renderer's context current, inside the caller's lock.
class EngineResizer : public EditResizer {
public:
    bool resetEditSize(KYEdit::KYZUEditManager& manager, int width, int height, bool force) override {
        bool resized = false;
        auto resize = [&] { resized = manager.resetEditSize(width, height, force); };
        if (ProjectPreview* player = ProjectModel::instance()->player()) {
            player->runOnRenderThread(resize);
        } else {
            resize();
        }
        return resized;
    }
};

EngineResizer gEngineResizer;

}  // namespace

ProjectModel* ProjectModel::instance() {
    static ProjectModel* const model = new ProjectModel();
    return model;
}

ProjectModel::ProjectModel() : mAudioManager(new AudioManager()) {
    ProjectFrameRate::setSource(this);
}

void ProjectModel::setMainWindow(ProjectWindow* window) {
    mMainWindow = window;
}

ProjectWindow* ProjectModel::mainWindow() const {
    return mMainWindow;
}

void ProjectModel::setTrackSettingListWidget(TrackSettingListWidget* list) {
    mTrackSettingListWidget = list;
}

TrackSettingListWidget* ProjectModel::trackSettingListWidget() const {
    return mTrackSettingListWidget;
}

void ProjectModel::setPlayer(ProjectPreview* player) {
    mPlayer.store(player);
    if (player) player->setFrameHandler(this);
}

ProjectPreview* ProjectModel::player() const {
    return mPlayer.load();
}

void ProjectModel::setTimeline(ProjectTimeline* timeline) {
    mTimeline = timeline;
}

ProjectTimeline* ProjectModel::timeline() const {
    return mTimeline;
}

AudioManager* ProjectModel::audioManager() const {
    return mAudioManager;
}

int ProjectModel::fps() const {
    return mFps.load();
}

void ProjectModel::setFps(int fps) {
    mFps.store(fps);
}

int ProjectModel::editWidth() const {
    return mEditWidth.load();
}

int ProjectModel::editHeight() const {
    return mEditHeight.load();
}

int ProjectModel::currentFrame() const {
    return mCurrentFrame.load();
}

void ProjectModel::setCurrentFrame(int frame) {
    mCurrentFrame.store(frame);
}

int64_t ProjectModel::totalFrames() const {
    ProjectPreview* player = mPlayer.load();
    if (!player || !player->currentEditManager()) return 0;
    // Counting moves the engine's duration, a time change: under the render
    // mutex, which the engine lock's holder has already.
    if (holdsEditManagerLock()) return static_cast<int64_t>(player->totalFrames());
    return static_cast<int64_t>(player->lockedTotalFrames());
}

KYEdit::KYZUEditManager* ProjectModel::lockEditManager() {
    ProjectPreview* player = mPlayer.load();
    if (!player) return nullptr;
    if (holdsEditManagerLock()) {
        qCritical(
            "ProjectModel::lockEditManager: this thread holds the edit manager lock already; "
            "the nested lock gives no engine");
        ++mLockDepth;
        return nullptr;
    }
    KYEdit::KYZUEditManager* manager = player->lockEditManager();
    mLockedPlayer = player;
    mLockDepth = 1;
    mLockHolder.store(std::this_thread::get_id(), std::memory_order_release);
    return manager;
}

void ProjectModel::unlockEditManager() {
    if (!holdsEditManagerLock()) {
        if (mPlayer.load()) {
            qCritical(
                "ProjectModel::unlockEditManager: this thread does not hold the edit manager lock; "
                "nothing is released");
        }
        return;
    }
    if (--mLockDepth > 0) return;
    ProjectPreview* player = std::exchange(mLockedPlayer, nullptr);
    mLockHolder.store(std::thread::id(), std::memory_order_release);
    player->unlockEditManager();
}

KYEdit::KYZUEditManager* ProjectModel::editManager() const {
    ProjectPreview* player = mPlayer.load();
    return player ? player->currentEditManager() : nullptr;
}

bool ProjectModel::holdsEditManagerLock() const {
    return mLockHolder.load(std::memory_order_acquire) == std::this_thread::get_id();
}

bool ProjectModel::refusedWhileLocked(const char* operation) const {
    if (!holdsEditManagerLock()) return false;
    qCritical("ProjectModel::%s: skipped, the calling thread holds the edit manager lock", operation);
    return true;
}

void ProjectModel::seekToFrame(int frame) {
    mCurrentFrame.store(frame);
    if (refusedWhileLocked("seekToFrame")) return;
    ProjectPreview* player = mPlayer.load();
    if (!player || !player->currentEditManager()) return;
    // Before the redraw is asked: the draw that follows lays out what
    // changed (a text's words), and the canvas editor reads its size then.
    mCanvasAwaitsDraw.store(true);
    player->seekAndRedraw(frame);
    player->pause();
    updateToolButtons();
}

void ProjectModel::refreshCurrentFrame() {
    seekToFrame(currentFrame());
}

void ProjectModel::setEditSize(QSize size) {
    const QSize previous(editWidth(), editHeight());
    if (size == previous || refusedWhileLocked("setEditSize")) return;
    mEditWidth.store(size.width());
    mEditHeight.store(size.height());
    clearCanvasEditor();
    bool hadEngine = false;
    bool resized = false;
    {
        EditManagerLock lock(*this);
        if (KYEdit::KYZUEditManager* manager = lock.editManager()) {
            hadEngine = true;
            const CanvasRefit refit(
                mTimeline ? mTimeline->visualClipModels() : std::vector<TrackItemModel*>(), previous);
            EditResizer& resizer = mEditResizer ? *mEditResizer : gEngineResizer;
            resized = resizer.resetEditSize(*manager, size.width(), size.height(), true);
            // Inside the same hold: no frame shows the clips as the rebuild
            // alone left them.
            if (resized) refit.applyTo(size);
        }
    }
    if (hadEngine && !resized) {
        // The engine kept its project: so does the model, and the output
        // texture keeps the size the project still has.
        mEditWidth.store(previous.width());
        mEditHeight.store(previous.height());
        qWarning("ProjectModel::setEditSize: the project could not be rebuilt at %dx%d; it stays %dx%d",
                 size.width(), size.height(), previous.width(), previous.height());
    } else if (ProjectPreview* player = mPlayer.load()) {
        player->updateOutputTexture();
        refreshSettingPanelAfterDraw();
        refreshCurrentFrame();
    }
    ItemModel* visual = mTimeline ? mTimeline->currentVisualModel() : nullptr;
    if (visual && mTimeline->isTimePointerInCurrentItem(0)) showTransformEditor(visual);
    // The clips lie anew: the open page shows where.
    refreshSettingPanel();
}

void ProjectModel::setEditResizer(EditResizer* resizer) {
    mEditResizer = resizer;
}

void ProjectModel::clearCanvasEditor() {
    if (mMainWindow) mMainWindow->clearCanvasEditor();
}

void ProjectModel::showTransformEditor(ItemModel* model) {
    if (!model) {
        clearCanvasEditor();
        return;
    }
    if (mMainWindow) mMainWindow->showTransformEditor(model);
}

void ProjectModel::showMaskEditor(ItemModel* model) {
    if (!model) {
        clearCanvasEditor();
        return;
    }
    if (mMainWindow) mMainWindow->showMaskEditor(model);
}

void ProjectModel::updateCanvasEditor() {
    if (mMainWindow) mMainWindow->refreshCanvasEditor();
}

void ProjectModel::showSettingPanel(int index) {
    if (mMainWindow) mMainWindow->showSettingPanel(index);
}

void ProjectModel::showSettingPanelForType(int contentType) {
    ItemModel* visual = mTimeline ? mTimeline->currentVisualModel() : nullptr;
    switch (contentType) {
        case TrackContentMedia:
            showTransformEditor(visual);
            showSettingPanel(kMediaPage);
            break;
        case TrackContentAudio:
            showSettingPanel(kAudioPage);
            clearCanvasEditor();
            break;
        case TrackContentText:
            showSettingPanel(kTextPage);
            showTransformEditor(visual);
            break;
        case TrackContentFilter:
            showSettingPanel(kFilterPage);
            clearCanvasEditor();
            break;
        case TrackContentEffect:
        case TrackContentTransition:
            showSettingPanel(kEffectPage);
            clearCanvasEditor();
            break;
        case TrackContentSticker:
            showSettingPanel(kStickerPage);
            showTransformEditor(visual);
            break;
        default:
            showSettingPanel(kLibraryPage);
            break;
    }
}

void ProjectModel::refreshSettingPanel() {
    if (mMainWindow) mMainWindow->refreshSettingPanel();
}

void ProjectModel::refreshSettingPanelAfterDraw() {
    mPageAwaitsDraw.store(true);
}

void ProjectModel::selectionChanged(bool selected) {
    if (selected) return;
    clearCanvasEditor();
    showSettingPanel(kLibraryPage);
}

void ProjectModel::setToolButtonEnabled(int id, bool enabled) {
    if (mMainWindow) mMainWindow->setToolButtonEnabled(id, enabled);
}

void ProjectModel::updateToolButtons() {
    const int kind = mTimeline ? mTimeline->currentClipKind() : 0;
    // The delete takes the current key frame while a marker is current.
    const bool keyFrame = mTimeline && mTimeline->hasCurrentKeyFrame();
    setToolButtonEnabled(kDeleteButton, kind != 0 || keyFrame);
    if (mMainWindow)
        mMainWindow->setToolButtonTip(kDeleteButton, QString::fromUtf8(keyFrame ? "删除关键帧" : "删除片段"));
    setToolButtonEnabled(kCopyButton, kind != 0);
    const bool pointerInside = kind != 0 && mTimeline->isTimePointerInCurrentItem(kToolMarginFrames);
    setToolButtonEnabled(kSplitButton, pointerInside);
    // Key frames belong to the visual clips, at the pointer inside them.
    const bool visual = kind == TrackContentMedia || kind == TrackContentText || kind == TrackContentSticker;
    setToolButtonEnabled(kKeyFrameButton, pointerInside && visual);
    // Freeze frames to media clips that are not frozen already; only a
    // video can be frozen.
    auto* media = pointerInside && kind == TrackContentMedia
                      ? dynamic_cast<AssetTrackItemModel*>(mTimeline->currentClipModel())
                      : nullptr;
    const bool unfrozen = media && !media->hasFreezeFrame();
    setToolButtonEnabled(kFreezeButton, unfrozen && isVideoFile(media->path()));
}

void ProjectModel::beforeDraw(KYEdit::KYZUEditManager* /*manager*/) {}

// Render thread. A clip's size is the engine's only once a frame has laid
// it out, so the canvas editor is read again, on the GUI thread, after the
// first draw that follows a seek or a redraw.
void ProjectModel::afterDraw(KYEdit::KYZUEditManager* /*manager*/) {
    // By name, carrying nothing: the GUI thread reads no state of this one.
    if (mCanvasAwaitsDraw.load(std::memory_order_relaxed) && mCanvasAwaitsDraw.exchange(false))
        QMetaObject::invokeMethod(this, "updateCanvasEditor", Qt::QueuedConnection);
    if (mPageAwaitsDraw.load(std::memory_order_relaxed) && mPageAwaitsDraw.exchange(false))
        QMetaObject::invokeMethod(this, "refreshSettingPanel", Qt::QueuedConnection);
}

}  // namespace KYZUVideoEngine::Cutbench
