#pragma once

#include "editor/widgets/CScrollAreaWidget.h"

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;

namespace KYZUVideoEngine::Cutbench {

// The column of track headers left of the rows, inside a container widget
// that the timeline panel lays out. It scrolls only with the tracks and
// hands drags over it on to the tracks view. GUI thread only.
class TrackSettingListWidget : public CScrollAreaWidget {
    Q_OBJECT

public:
    TrackSettingListWidget();
    // Unregisters itself from the project model.
    ~TrackSettingListWidget() override;

    // The column as the timeline panel lays it out (made without a parent).
    QWidget* containerWidget() const;
    void setScrollValue(int value);

signals:
    void signal_dragMoveEvent(QDragMoveEvent* event, bool f);
    void signal_dragLeaveEvent(QDragLeaveEvent* event, bool f);
    void signal_dropEvent(QDropEvent* event, bool f);

protected:
    // Takes a library entry's drag, so that Qt sends the moves and the drop
    // that the tracks view handles; other payloads are left ignored.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* mContainer = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
