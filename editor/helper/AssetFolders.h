#pragma once

#include <QString>
#include <QStringList>

namespace KYZUVideoEngine::Cutbench {

// The asset library beside the program ("EditAsset" in the application
// directory): the demo media and the numbered preset package folders, the
// one place that knows their names. A preset list gets every folder of its
// numbers whether or not it exists; a missing one becomes a tile with its
// name and no picture.
enum class AssetFolder {
    TextBubble,       // text/qipao1 to 18
    Sticker,          // sticker/tz1 to 16
    Filter,           // filter/f1 to 9
    VideoEffect,      // videoEffect/v1 to 11
    VideoTransition,  // videoTransition/tr1 to 5
    VideoEntrance,    // videoAnimation/entrance/ve1 to 5
    VideoExit,        // videoAnimation/exit/vx1 to 5
    VideoLoop,        // videoAnimation/loop/vl1 to 5
    StickerEntrance,  // stickerAnimation/entrance/se1 to 5
    StickerExit,      // stickerAnimation/exit/KYZU1 to 5
    StickerLoop,      // stickerAnimation/loop/sl1 to 5
    TextEntrance,     // textAnimation/entrance/te1 to 5
    TextExit,         // textAnimation/exit/tx1 to 5
    TextLoop,         // textAnimation/loop/tl1 to 5
};

// The folders of a preset list in ascending number, each the application
// directory followed by the list's pattern (numbers without leading zeros).
QStringList assetFolders(AssetFolder folder);
// The seven demo files of the media library: five images, a video, an MP3.
QStringList demoMediaFiles();

}  // namespace KYZUVideoEngine::Cutbench
