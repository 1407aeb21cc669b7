#pragma once

#include <functional>
#include <memory>

#include <QPixmap>

class QDrag;
class QWidget;

namespace KYZUVideoEngine::Cutbench {

struct AssetItemData;
class DragData;
class DragTarget;

// How the drags of the two resource lists differ: the widest picture of a
// media or audio entry (and the widest payload of a media one), and the
// radius of the corners of those pictures (0 square).
struct DragStyle {
    int widthLimit = 0;
    int cornerRadius = 0;
};

// Runs a drag to its end, by drop or cancel. The lists run theirs through
// QDrag::exec with the move action unless a test gives them another.
using DragExec = std::function<Qt::DropAction(QDrag& drag)>;

// The drag of an entry out of a resource list onto the timeline: a payload
// with the entry and the clip's width at the timeline's scale, and a
// picture that previews the clip. GUI thread.
class DragStart {
public:
    // The timeline drags go to (not owned; it registers itself). Without
    // one, widths are 0 and waveform pictures null.
    static void setTarget(DragTarget* target);

    // The list view's: the primary screen's available width, radius 6.
    static DragStyle listViewStyle();
    // The icon list's: 4096 pixels, square corners.
    static DragStyle iconListStyle();

    // The clip's width in timeline pixels for the entry's duration.
    static int clipWidth(const AssetItemData& item);
    // The payload a drop reads. A media entry's width is held to the limit;
    // every other kind keeps its whole width.
    static std::unique_ptr<DragData> makePayload(const AssetItemData& item, const DragStyle& style);
    // A strip of the video's first frame or of the image (50 high), the
    // audio waveform (35 high), or a coloured tile with the name; media and
    // audio pictures are cut to the limit.
    static QPixmap makePicture(const AssetItemData& item, const DragStyle& style);

    // Runs the whole drag from the list: while exec runs the timeline knows
    // the kind being dragged, and 0 again after it. The drag, and with it
    // the payload, is gone when this returns.
    static void run(QWidget* source, const AssetItemData& item, const DragStyle& style, const DragExec& exec);
};

}  // namespace KYZUVideoEngine::Cutbench
