/*
 * Builds absolute paths of preset folders and demo media from fixed patterns under the application
 * directory. A list is made by looking up the pattern and highest number of its kind, then
 * counting up from 1. The disk is not consulted, and the QCoreApplication must exist first, since
 * the directory comes from it.
 */
#include "editor/helper/AssetFolders.h"

#include <QCoreApplication>

namespace KYZUVideoEngine::Cutbench {

namespace {

// The %1 in pattern is replaced by the folder number; last is the highest number, itself included.
struct Pattern {
    const char* pattern;
    int last;
};

Pattern patternOf(AssetFolder folder) {
    switch (folder) {
        case AssetFolder::TextBubble:
            return {"/EditAsset/text/qipao%1", 18};
        case AssetFolder::Sticker:
            return {"/EditAsset/sticker/tz%1", 16};
        case AssetFolder::Filter:
            return {"/EditAsset/filter/f%1", 9};
        case AssetFolder::VideoEffect:
            return {"/EditAsset/videoEffect/v%1", 11};
        case AssetFolder::VideoTransition:
            return {"/EditAsset/videoTransition/tr%1", 5};
        case AssetFolder::VideoEntrance:
            return {"/EditAsset/videoAnimation/entrance/ve%1", 5};
        case AssetFolder::VideoExit:
            return {"/EditAsset/videoAnimation/exit/vx%1", 5};
        case AssetFolder::VideoLoop:
            return {"/EditAsset/videoAnimation/loop/vl%1", 5};
        case AssetFolder::StickerEntrance:
            return {"/EditAsset/stickerAnimation/entrance/se%1", 5};
        case AssetFolder::StickerExit:
            return {"/EditAsset/stickerAnimation/exit/KYZU%1", 5};
        case AssetFolder::StickerLoop:
            return {"/EditAsset/stickerAnimation/loop/sl%1", 5};
        case AssetFolder::TextEntrance:
            return {"/EditAsset/textAnimation/entrance/te%1", 5};
        case AssetFolder::TextExit:
            return {"/EditAsset/textAnimation/exit/tx%1", 5};
        case AssetFolder::TextLoop:
            return {"/EditAsset/textAnimation/loop/tl%1", 5};
    }
    // Reached only for a value outside the enumeration; a last of 0 makes assetFolders return an
    // empty list.
    return {"", 0};
}

}  // namespace

QStringList assetFolders(AssetFolder folder) {
    const Pattern pattern = patternOf(folder);
    const QString directory = QCoreApplication::applicationDirPath();
    const QString text = QString::fromLatin1(pattern.pattern);
    QStringList folders;
    // Filter, with last 9, yields the application directory plus /EditAsset/filter/f1 up to f9. A
    // new preset folder must continue the numbering and needs last raised in patternOf.
    for (int i = 1; i <= pattern.last; ++i) folders << directory + text.arg(i);
    return folders;
}

QStringList demoMediaFiles() {
    const QString directory = QCoreApplication::applicationDirPath();
    QStringList files;
    // The names are listed one by one because they follow no numbered pattern.
    for (const char* name :
         {"dd.png", "ddd.png", "dddd.png", "ddddd.png", "dddddd.png", "1111.mp4", "1111.mp3"})
        files << directory + QStringLiteral("/EditAsset/img/") + QLatin1String(name);
    return files;
}

}  // namespace KYZUVideoEngine::Cutbench
