// Lays out an asset library: the demo stills of the media library (the
// first solid red) and, for every preset list, folders 1 and 2 as valid
// packages of the list's type with their own-name picture, written by the
// package writers the tests share; the two filters are colour looks. The
// video and sound of the demo media are ffmpeg's (see tools/CMakeLists.txt).
// Usage: make-edit-asset <folder>; the tree goes to <folder>/EditAsset,
// replacing what was there.
#include <cstdio>
#include <filesystem>
#include <string>

#include <QColor>
#include <QImage>
#include <QString>

#include "tests/support/AnimationPackages.h"
#include "tests/support/EffectPackages.h"
#include "tests/support/MotionPackages.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextPackageFolders.h"

namespace fs = std::filesystem;

namespace {

bool writePicture(const fs::path& file, QColor colour, int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture.save(QString::fromStdString(file.string()), "PNG");
}

// A sticker: a still template that also states its length at the top.
std::string stickerConfig() {
    std::string config = kytest::packageConfigJson(66);
    return "{\"duration\": 50, " + config.substr(1);
}

// Writes folders 1 and 2 of a list (prefix + number) with the writer, each
// with a picture of its own name.
template <class Writer>
bool writeList(const kytest::TempDir& dir, const std::string& prefix, QColor colour, Writer writer) {
    for (int i = 1; i <= 2; ++i) {
        const std::string folder = prefix + std::to_string(i);
        writer(dir, folder);
        const std::string name = fs::path(folder).filename().string();
        if (!writePicture(fs::path(dir.file(folder)) / (name + ".png"), colour, 120, 80)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-edit-asset <folder>\n");
        return 2;
    }
    const kytest::TempDir dir;
    const auto config = [](std::string text) {
        return [text](const kytest::TempDir& d, const std::string& folder) {
            d.write(folder + "/config.json", text);
        };
    };
    const auto motion = [](int modType) {
        return [modType](const kytest::TempDir& d, const std::string& folder) {
            kytest::motionPackage(d, folder, modType);
        };
    };
    bool ok = true;
    const QColor demo[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    const char* stills[] = {"dd", "ddd", "dddd", "ddddd", "dddddd"};
    dir.write("EditAsset/img/keep", "");
    for (int i = 0; i < 5; ++i)
        ok = ok && writePicture(fs::path(dir.file("EditAsset/img")) / (std::string(stills[i]) + ".png"),
                                demo[i], 320, 180);
    fs::remove(dir.file("EditAsset/img/keep"));
    ok = ok && writeList(dir, "EditAsset/text/qipao", QColor(64, 128, 255),
                         [](const kytest::TempDir& d, const std::string& folder) {
                             kytest::textBubblePackage(d, folder);
                         });
    ok = ok && writeList(dir, "EditAsset/sticker/tz", QColor(255, 160, 0), config(stickerConfig()));
    // Two looks that change the colours of the clip below and keep it
    // recognisable: folder 1 warm, folder 2 black and white.
    ok = ok && writeList(dir, "EditAsset/filter/f", QColor(160, 80, 200),
                         [](const kytest::TempDir& d, const std::string& folder) {
                             const bool first = folder.back() == '1';
                             d.write(folder + "/config.json",
                                     kytest::filterConfigJson(first ? kytest::FilterLook::warm()
                                                                    : kytest::FilterLook::blackAndWhite()));
                         });
    ok = ok &&
         writeList(dir, "EditAsset/videoEffect/v", QColor(0, 180, 120), motion(kytest::kVideoEffectModType));
    ok = ok && writeList(dir, "EditAsset/videoTransition/tr", QColor(200, 60, 60),
                         [](const kytest::TempDir& d, const std::string& folder) {
                             kytest::writePackage(d, folder, kytest::TransitionPackage{});
                         });
    for (const char* list : {"entrance/ve", "exit/vx", "loop/vl"})
        ok = ok && writeList(dir, std::string("EditAsset/videoAnimation/") + list, QColor(90, 90, 220),
                             motion(kytest::kAnimationModType));
    for (const char* list : {"entrance/se", "exit/KYZU", "loop/sl"})
        ok = ok && writeList(dir, std::string("EditAsset/stickerAnimation/") + list, QColor(220, 90, 160),
                             [](const kytest::TempDir& d, const std::string& folder) {
                                 kytest::writePackage(d, folder, kytest::TrackAnimationPackage{});
                             });
    for (const char* list : {"entrance/te", "exit/tx", "loop/tl"})
        ok = ok && writeList(dir, std::string("EditAsset/textAnimation/") + list, QColor(90, 200, 220),
                             [](const kytest::TempDir& d, const std::string& folder) {
                                 kytest::textAnimationPackage(d, folder);
                             });
    if (!ok) {
        std::fprintf(stderr, "make-edit-asset: a picture could not be written\n");
        return 1;
    }
    const fs::path target = fs::path(argv[1]) / "EditAsset";
    std::error_code error;
    fs::remove_all(target, error);
    fs::create_directories(target.parent_path(), error);
    fs::copy(dir.file("EditAsset"), target, fs::copy_options::recursive, error);
    if (error) {
        std::fprintf(stderr, "make-edit-asset: %s\n", error.message().c_str());
        return 1;
    }
    return 0;
}
