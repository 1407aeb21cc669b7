// Lays out an asset library: the demo stills of the media library (the
// first solid red) and every numbered preset package of the preset lists,
// each with its list picture drawn by the engine: the package applied to
// a photo-like sample still (see tools/PresetPainter.h). The video and sound
// of the demo media are ffmpeg's (see tools/CMakeLists.txt).
// Usage: make-edit-asset <folder>; the tree goes to <folder>/EditAsset,
// replacing what was there, and the engine's log of the drawing to
// <folder>/EditAsset.log. A package that cannot be drawn ends the run with
// a message that names it, and nothing is laid out.
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <QColor>
#include <QImage>
#include <QString>

#include "tests/support/SamplePicture.h"
#include "tests/support/TempDir.h"
#include "tools/HeadlessContext.h"
#include "tools/PresetPackages.h"
#include "tools/PresetPainter.h"

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The engine logs every project it makes on standard error: while the
// presets are drawn its lines go to a file instead, which a failure names,
// so that a build shows only what went wrong.
class StandardErrorToFile {
public:
    explicit StandardErrorToFile(const std::string& path) {
        std::fflush(stderr);
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (file < 0) return;
        mSaved = ::dup(STDERR_FILENO);
        if (mSaved >= 0) ::dup2(file, STDERR_FILENO);
        ::close(file);
    }
    ~StandardErrorToFile() {
        std::fflush(stderr);
        if (mSaved < 0) return;
        ::dup2(mSaved, STDERR_FILENO);
        ::close(mSaved);
    }
    StandardErrorToFile(const StandardErrorToFile&) = delete;
    StandardErrorToFile& operator=(const StandardErrorToFile&) = delete;

private:
    int mSaved = -1;
};

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool save(const QImage& picture, const fs::path& file) {
    return picture.save(QString::fromStdString(file.string()), "PNG");
}

bool writeDemoStills(const kytest::TempDir& dir) {
    const QColor demo[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    const char* stills[] = {"dd", "ddd", "dddd", "ddddd", "dddddd"};
    fs::create_directories(dir.file("EditAsset/img"));
    for (int i = 0; i < 5; ++i) {
        QImage picture(320, 180, QImage::Format_RGB32);
        picture.fill(demo[i]);
        if (!save(picture, fs::path(dir.file("EditAsset/img")) / (std::string(stills[i]) + ".png")))
            return false;
    }
    return true;
}

QImage imageOf(const kytest::SamplePicture& sample) {
    return QImage(sample.rgba.data(), sample.width, sample.height, sample.width * 4, QImage::Format_RGBA8888)
        .copy();
}

// A picture that shows one colour only shows nothing of its package.
bool oneColour(const QImage& picture) {
    const QRgb first = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != first) return false;
    return true;
}

// Draws every preset's list picture into its folder as <name>.png.
void paintPresets(const kytest::TempDir& dir) {
    const std::string sample = dir.file("sample/a.png");
    const std::string second = dir.file("sample/b.png");
    fs::create_directories(dir.file("sample"));
    if (!save(imageOf(kytest::samplePicture(320, 180, 0)), sample) ||
        !save(imageOf(kytest::samplePicture(320, 180, 1)), second))
        throw std::runtime_error("the sample pictures cannot be written");
    const std::vector<PresetFolder> presets = writePresetPackages(dir, "EditAsset");
    HeadlessContext context;
    if (!context.open()) throw std::runtime_error("no GL context to draw the presets: " + context.error());
    const PresetPainter painter(sample, second, kFont, dir.file("EditAsset/sticker/tz1"));
    for (const PresetFolder& preset : presets) {
        const fs::path folder = dir.file("EditAsset/" + preset.folder);
        try {
            const QImage picture = painter.paint(folder.string(), preset.kind, preset.role);
            if (oneColour(picture)) throw std::runtime_error("its picture shows one colour only");
            if (!save(picture, folder / (folder.filename().string() + ".png")))
                throw std::runtime_error("its picture cannot be written");
        } catch (const std::runtime_error& error) {
            throw std::runtime_error("cannot draw the preset " + preset.folder + ": " + error.what());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-edit-asset <folder>\n");
        return 2;
    }
    const kytest::TempDir dir;
    const std::string log = (fs::path(argv[1]) / "EditAsset.log").string();
    try {
        if (!writeDemoStills(dir)) throw std::runtime_error("a demo still cannot be written");
        fs::create_directories(argv[1]);
        const StandardErrorToFile quiet(log);
        paintPresets(dir);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "make-edit-asset: %s (the engine's log: %s)\n", error.what(), log.c_str());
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
