/*
 * Writes numbered preset packages below a root folder and returns the list of what it wrote. The
 * table kLists drives it: writePresetPackages counts each row from 1 to its last number, and
 * writeOne hands the number to the builder for the row's kind. Media and sticker animations share
 * one set of poses, sampled frame by frame at a share of time from 0 to 1, while text animations
 * work out their own offsets. The values chosen here depend only on number and role, so a folder's
 * settings are the same at each run.
 */
#include "tools/PresetPackages.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "tests/support/AnimationPackages.h"
#include "tests/support/BubblePackages.h"
#include "tests/support/EffectPackages.h"
#include "tests/support/MotionPackages.h"

namespace {

using kytest::TempDir;

// Four significant digits: a third becomes 0.3333 and 319.96 becomes 320. From 10000 on the text
// has an exponent, 1e+04, which JSON also accepts.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// ---- filters: colour looks over the clip below ----

kytest::FilterLook tint(const char* data) {
    kytest::FilterLook look;
    look.effect = "ADBE Tint";
    // The text of a whole JSON array, which is passed on without being parsed or checked.
    look.data = data;
    return look;
}

kytest::FilterLook hueAndSaturation(const char* data) {
    kytest::FilterLook look;
    look.effect = "ZU_Hue_And_Saturation";
    look.data = data;
    return look;
}

// f1 warm and f2 black and white, then cool, sepia, vivid, faded, rose,
// forest and a shift of every hue.
kytest::FilterLook filterLook(int n) {
    switch (n) {
        case 1:
            return kytest::FilterLook::warm();
        case 2:
            return kytest::FilterLook::blackAndWhite();
        case 3:
            return tint("[0, 0.05, 0.2, 1, 0.7, 0.9, 1, 1, 0.8]");
        case 4:
            return tint("[0.1, 0.05, 0.02, 1, 1, 0.9, 0.7, 1, 0.85]");
        case 5:
            return hueAndSaturation("[0, 2.2]");
        case 6:
            return hueAndSaturation("[0, 0.35]");
        case 7:
            return tint("[0.2, 0, 0.08, 1, 1, 0.8, 0.85, 1, 0.6]");
        case 8:
            return tint("[0, 0.12, 0.04, 1, 0.8, 1, 0.7, 1, 0.6]");
        // Number 9, where the filter row of kLists ends. With a longer row the further numbers
        // would all repeat this look until they get cases of their own.
        default:
            return hueAndSaturation("[-60, 1.3]");
    }
}

// ---- video effects: the clip's picture through a template ----

std::string effect(const char* name, const std::string& data) {
    // data goes in without quotes and must be JSON already, while name is quoted but not escaped.
    return "{\"name\": \"" + std::string(name) + "\", \"data\": " + data + "}";
}

kytest::MotionPackage videoEffect(int n) {
    kytest::MotionPackage p;
    p.width = p.inputWidth = 640;
    p.height = p.inputHeight = 360;
    switch (n) {
        case 1:
            p.inputEffects = effect("ZU_Gaussian_Blur", "[24]");
            break;
        case 2:
            p.inputEffects = effect("ZU_Hue_And_Saturation", "[150, 1.2]");
            break;
        case 3:
            p.overlayColour = "#80FF40A0";
            break;
        case 4:
            p.inputEffects = effect("ADBE Tint", "[0.25, 0, 0.35, 1, 1, 0.75, 0.4, 1, 1]");
            break;
        case 5:
            p.inputEffects = effect("ADBE Tint", "[0, 0, 0.3, 1, 0.4, 1, 0.6, 1, 1]");
            break;
        case 6:
            p.overlayColour = "#8040C0FF";
            p.overlayRight = true;
            break;
        case 7:
            // Two effect objects joined by a comma, the blur first; the string has no brackets of
            // its own.
            p.inputEffects =
                effect("ZU_Gaussian_Blur", "[6]") + ", " + effect("ZU_Hue_And_Saturation", "[0, 1.8]");
            break;
        case 8:
            p.inputEffects = effect("ZU_Hue_And_Saturation", "[60, 1.4]");
            break;
        case 9:
            p.inputEffects = effect("ADBE Tint", "[0.3, 0, 0, 1, 1, 1, 0.3, 1, 1]");
            break;
        case 10:
            p.inputEffects = effect("ZU_Hue_And_Saturation", "[-120, 1.5]");
            p.overlayColour = "#60000000";
            break;
        default:
            p.inputEffects = effect("ZU_Gaussian_Blur", "[16]") + ", " +
                             effect("ADBE Tint", "[0, 0, 0.1, 1, 0.6, 0.7, 1, 1, 0.8]");
            break;
    }
    return p;
}

// ---- animations of a media clip: the picture moving in, out or around ----

struct Pose {
    // dx and dy are shares of the picture's size, which the writers multiply by 640 and 360 or by
    // 300. rotation is in degrees and opacity runs from 0 to 1. The defaults are the pose at rest.
    double dx = 0, dy = 0, scale = 1, rotation = 0, opacity = 1;
};

// The pose of an entrance at a share of its time (0 to 1): five ways in.
Pose entrance(int n, double k) {
    // The part of the way still to go. At k = 1 it is 0 and each case arrives at the rest pose:
    // 0.2 + 0.8 = 1 in the first, 1.6 - 0.6 = 1 in the last. A new case has to end there too, or
    // the picture would jump when the entrance is over.
    const double rest = 1.0 - k;
    switch (n) {
        case 1:
            return {0, 0, 0.2 + 0.8 * k, 0, k};
        case 2:
            return {-rest, 0, 1, 0, 1};
        case 3:
            return {0, -rest, 1, 0, 1};
        case 4:
            return {0, 0, k, -180 * rest, 1};
        default:
            return {0, 0, 1.6 - 0.6 * k, 0, k};
    }
}

// A loop's pose at a share of one round: pulse, swing, bob, turn, breathe.
Pose loop(int n, double k) {
    // The sine is 0 at both ends of a round, the cosine 1, and a turn of 360 degrees looks like 0,
    // so each loop ends as it began and can repeat without a jump.
    const double wave = std::sin(k * 2.0 * std::numbers::pi);
    switch (n) {
        case 1:
            return {0, 0, 1.0 + 0.25 * wave, 0, 1};
        case 2:
            return {0, 0, 0.8, 25 * wave, 1};
        case 3:
            return {0, 0.15 * wave, 0.8, 0, 1};
        case 4:
            return {0, 0, 0.7, 360 * k, 1};
        default:
            // The opacity swings between 1 and 0.6 - 0.4 = 0.2, so the picture does not vanish.
            return {0.12 * wave, 0, 0.85, 0, 0.6 + 0.4 * std::cos(k * 2.0 * std::numbers::pi)};
    }
}

// For an exit, n % 5 + 1 takes 1 to 2 and wraps 5 round to 1, which relies on there being five
// entrances. Its share is turned round as well: at k = 0 the entrance gets 1, its rest pose, so
// the exit sets out from there.
Pose poseOf(PresetRole role, int n, double k) {
    if (role == PresetRole::kEntrance) return entrance(n, k);
    // An exit is an entrance played backwards, taken from the next one
    // along so that the exits differ from the entrances.
    if (role == PresetRole::kExit) return entrance(n % 5 + 1, 1.0 - k);
    return loop(n, k);
}

void mediaAnimation(const TempDir& dir, const std::string& folder, PresetRole role, int n) {
    kytest::MotionPackage p;
    p.width = p.inputWidth = 640;
    p.height = p.inputHeight = 360;
    // The inner quotes belong to the value: it is a JSON string with the name of the file written
    // further down.
    p.inputTransform = "\"move.json\"";
    std::string frames = "[";
    for (int f = 0; f < p.frames; ++f) {
        // Dividing by frames - 1 gives the last frame a share of exactly 1, so an entrance
        // finishes at rest. It needs at least two frames.
        const Pose pose = poseOf(role, n, double(f) / (p.frames - 1));
        if (f) frames += ", ";
        // At rest p equals a, the middle of 640 by 360. A dx of -1 gives 320 - 640 = -320, half a
        // width left of the frame, where a picture at full scale is just out of sight.
        frames += "{\"a\": [320, 180], \"p\": [" + number(320 + 640 * pose.dx) + ", " +
                  number(180 + 360 * pose.dy) + "], \"s\": [" + number(pose.scale) + ", " +
                  number(pose.scale) + "], \"r\": " + number(pose.rotation) +
                  ", \"t\": " + number(pose.opacity) + "}";
    }
    dir.write(folder + "/datas/move.json", frames + "]");
    kytest::motionPackage(dir, folder, kytest::kAnimationModType, p);
}

// ---- sticker animations: samples of the sticker's transform ----

void stickerAnimation(const TempDir& dir, const std::string& folder, PresetRole role, int n) {
    kytest::TrackAnimationPackage p;
    std::string samples = "[";
    for (int f = 0; f < p.frames; ++f) {
        const Pose pose = poseOf(role, n, double(f) / (p.frames - 1));
        if (f) samples += ", ";
        // The same poses in a square of 300 with its middle at 150: a dx of 0.12 gives 150 + 36 =
        // 186.
        samples += "{\"a\": [150, 150], \"p\": [" + number(150 + 300 * pose.dx) + ", " +
                   number(150 + 300 * pose.dy) + "], \"s\": [" + number(pose.scale) + ", " +
                   number(pose.scale) + "], \"r\": " + number(pose.rotation) +
                   ", \"t\": " + number(pose.opacity) + "}";
    }
    // The samples go into the package object itself, where a media animation writes them to a file
    // of their own.
    p.samples = samples + "]";
    kytest::writePackage(dir, folder, p);
}

// ---- text animations: every character moved, turned and faded ----

// The values of a text animator hold one entry a template frame.
template <class Value>
std::string perFrame(int frames, Value value) {
    std::string text = "[";
    // value gets the share of time and returns the JSON text of one entry. Ten frames give the
    // shares 0, 1/9 and so on up to 1; a single frame would divide by 0.
    for (int f = 0; f < frames; ++f) text += (f ? ", " : "") + value(double(f) / (frames - 1));
    return text + "]";
}

void textAnimation(const TempDir& dir, const std::string& folder, PresetRole role, int n) {
    constexpr int kFrames = 10;
    // Where each of the five starts (or, as an exit, ends) from its place.
    const double dx[] = {0, -40, 0, 0, 40};
    const double dy[] = {30, 0, -30, 0, 0};
    // The three tables are read by column: number 2 starts 40 to the left without a turn, number 5
    // starts 40 to the right turned by -30. With five entries each, n must stay within 1 to 5.
    const double turn[] = {0, 0, 0, 90, -30};
    // The share of the way out: 1 at the start of an entrance, at the end
    // of an exit; a loop swings out and back once a round.
    const auto away = [role](double k) {
        if (role == PresetRole::kEntrance) return 1.0 - k;
        if (role == PresetRole::kExit) return k;
        // Ten frames have no share of exactly one half. The nearest are 4/9 and 5/9, so the swing
        // peaks at about 0.985.
        return std::sin(k * std::numbers::pi);
    };
    const int i = n - 1;
    const std::string position = perFrame(kFrames, [&](double k) {
        return "[" + number(dx[i] * away(k)) + ", " + number(dy[i] * away(k)) + "]";
    });
    const std::string rotation = perFrame(kFrames, [&](double k) { return number(turn[i] * away(k)); });
    const std::string opacity = perFrame(kFrames, [&](double k) {
        // Opacity runs to 100 here, not to 1 as in a Pose. An entrance climbs from 0 to 100 and an
        // exit falls back to 0, while a loop only dips to about 51 and stays readable.
        return number(role == PresetRole::kLoop ? 100 - 50 * away(k) : 100 * (1 - away(k)));
    });
    // The folder path, root included, also serves as the uuid. It is not escaped, so it must
    // contain no quote or backslash.
    const std::string config = R"({"mod_type": 8, "main": "m", "fps": 10, "duration": )" +
                               std::to_string(kFrames) + R"(, "description": "Move",
 "uuid": ")" + folder + R"(", "text_anim": {"text_property": {"size": 40}, "animator": [
    {"selector": [{"type": 1, "start": {"value": [0]}, "end": {"value": [100]},
                   "options": {"unit": 1, "basis": 0, "amount": {"value": [100]}}}],
     "position": {"value": )" + position +
                               R"(}, "rotate": {"value": )" + rotation + R"(}, "opacity": {"value": )" +
                               opacity +
                               R"(}}]},
 "comps": [{"name": "m", "size": [320, 240], "duration": )" +
                               std::to_string(kFrames) + R"(, "layers": []}]})";
    dir.write(folder + "/config.json", config);
}

// ---- stickers: a few turned squares of a palette ----

const char* const kPalette[] = {"#FFE8453C", "#FFF2B233", "#FF3CB371", "#FF2F80ED",
                                "#FF9B51E0", "#FFFF7EB3", "#FF00C2C7", "#FFFFFFFF"};

void sticker(const TempDir& dir, const std::string& folder, int n) {
    std::string layers;
    std::string assets;
    // Three to five pieces: n = 1 gives 4, n = 2 gives 5 and n = 3 gives 3.
    const int count = 3 + n % 3;
    for (int i = 0; i < count; ++i) {
        const std::string key = "piece" + std::to_string(i);
        // Each piece is smaller than the one before. The division is of whole numbers: four pieces
        // step by 27 and measure 150, 123, 96 and 69.
        const int side = 150 - i * (110 / count);
        // Steps of 3 through eight colours meet none twice within eight pieces, so the pieces of
        // one sticker all differ: n = 1 takes entries 1, 4, 7 and 2.
        const char* colour = kPalette[(n + i * 3) % 8];
        if (i) {
            layers += ", ";
            assets += ", ";
        }
        assets += "{\"type\": 4, \"key\": \"" + key + "\", \"name\": \"" + colour + "\", \"size\": [" +
                  std::to_string(side) + ", " + std::to_string(side) + "]}";
        // A square looks the same after a quarter turn, so the pieces are spread over 90 degrees
        // and no two line up. Odd numbers start 45 degrees earlier: n = 1 gives -38, -15.5, 7 and
        // 29.5.
        const double turn = (n * 7 + i * (90.0 / count)) - 45.0 * (n % 2);
        // source must equal the key of the asset written above, as this ties the layer to its
        // square. Half a side as a and the middle of 200 by 200 as p make the pieces share one
        // centre.
        layers += "{\"type\": 1, \"uuid\": \"" + key + "\", \"source\": \"" + key +
                  "\", \"range\": [0, 0, 50], \"transform\": {\"a\": [" + number(side / 2.0) + ", " +
                  number(side / 2.0) + "], \"p\": [100, 100], \"r\": " + number(turn) + "}}";
    }
    dir.write(folder + "/config.json",
              "{\"duration\": 50, \"mod_type\": 66, \"type\": 1, \"version\": \"2.0.0\", \"fps\": 25, "
              "\"main\": \"main\", \"description\": \"Sticker\", \"comps\": [{\"name\": \"main\", \"size\": "
              "[200, 200], \"duration\": 50, \"layers\": [" +
                  layers + "]}], \"assets\": [" + assets + "]}");
}

// ---- text bubbles: a plate with a tail, the text in a box across it ----

// The words stand centred, at the start and at the end of the box in turn.
void bubble(const TempDir& dir, const std::string& folder, const char* plate, int n) {
    kytest::BubblePackage p;
    p.height = 150;
    p.plate = plate;
    p.tail = true;
    p.bound = {30, 25, 340, 100};
    const int aligns[] = {2, 0, 1};
    // Numbers start at 1, so 1, 2 and 3 take 2, 0 and 1, and 4 begins again with 2.
    p.align = aligns[(n - 1) % 3];
    kytest::writePackage(dir, folder, p);
}

// Bubble plates; the second is the first-run text list's second tile.
const char* const kPlates[] = {"#FF2040C0", "#FF4080FF", "#FFE8453C", "#FF3CB371", "#FFF2B233", "#FF9B51E0",
                               "#FF00C2C7", "#FFFF7EB3", "#FF404040", "#FF1E5AA0", "#FFC05020", "#FF208060",
                               "#FFA07010", "#FF6030A0", "#FF008890", "#FFD04070", "#FF606060", "#FF3050E0"};

// One row stands for the folders from pattern1 up to pattern followed by last.
struct List {
    const char* pattern;  // under the root, the number appended
    int last;
    PresetKind kind;
    PresetRole role;
};

// A row's last may not outgrow what its writer can index: kPlates has 18 entries and the text
// animation tables have 5. The role shapes only the three animation kinds; the other rows carry
// kLoop, which reaches just the returned list.
const List kLists[] = {
    {"text/qipao", 18, PresetKind::kBubble, PresetRole::kLoop},
    {"sticker/tz", 16, PresetKind::kSticker, PresetRole::kLoop},
    {"filter/f", 9, PresetKind::kFilter, PresetRole::kLoop},
    {"videoEffect/v", 11, PresetKind::kVideoEffect, PresetRole::kLoop},
    {"videoTransition/tr", 5, PresetKind::kTransition, PresetRole::kLoop},
    {"videoAnimation/entrance/ve", 5, PresetKind::kMediaAnimation, PresetRole::kEntrance},
    {"videoAnimation/exit/vx", 5, PresetKind::kMediaAnimation, PresetRole::kExit},
    {"videoAnimation/loop/vl", 5, PresetKind::kMediaAnimation, PresetRole::kLoop},
    {"stickerAnimation/entrance/se", 5, PresetKind::kStickerAnimation, PresetRole::kEntrance},
    {"stickerAnimation/exit/KYZU", 5, PresetKind::kStickerAnimation, PresetRole::kExit},
    {"stickerAnimation/loop/sl", 5, PresetKind::kStickerAnimation, PresetRole::kLoop},
    {"textAnimation/entrance/te", 5, PresetKind::kTextAnimation, PresetRole::kEntrance},
    {"textAnimation/exit/tx", 5, PresetKind::kTextAnimation, PresetRole::kExit},
    {"textAnimation/loop/tl", 5, PresetKind::kTextAnimation, PresetRole::kLoop},
};

// The switch has no default, so a compiler can warn when a kind is added without a case here.
void writeOne(const TempDir& dir, const std::string& folder, PresetKind kind, PresetRole role, int n) {
    switch (kind) {
        case PresetKind::kBubble:
            bubble(dir, folder, kPlates[n - 1], n);
            return;
        case PresetKind::kSticker:
            sticker(dir, folder, n);
            return;
        case PresetKind::kFilter:
            dir.write(folder + "/config.json", kytest::filterConfigJson(filterLook(n)));
            return;
        case PresetKind::kVideoEffect:
            kytest::motionPackage(dir, folder, kytest::kVideoEffectModType, videoEffect(n));
            return;
        case PresetKind::kTransition: {
            kytest::TransitionPackage p;
            const kytest::TransitionMotion motions[] = {
                kytest::TransitionMotion::kFade, kytest::TransitionMotion::kSlideLeft,
                kytest::TransitionMotion::kSlideUp, kytest::TransitionMotion::kZoom,
                kytest::TransitionMotion::kSpin};
            // Numbers 1 to 5 take the motions in order, and the remainder keeps a higher number
            // inside the array.
            p.motion = motions[(n - 1) % 5];
            kytest::writePackage(dir, folder, p);
            return;
        }
        case PresetKind::kMediaAnimation:
            mediaAnimation(dir, folder, role, n);
            return;
        case PresetKind::kStickerAnimation:
            stickerAnimation(dir, folder, role, n);
            return;
        case PresetKind::kTextAnimation:
            textAnimation(dir, folder, role, n);
            return;
    }
}

}  // namespace

std::vector<PresetFolder> writePresetPackages(const TempDir& dir, const std::string& root) {
    std::vector<PresetFolder> written;
    for (const List& list : kLists) {
        for (int n = 1; n <= list.last; ++n) {
            const std::string folder = std::string(list.pattern) + std::to_string(n);
            writeOne(dir, root + "/" + folder, list.kind, list.role, n);
            // The folder is returned without the root, although it was written below it, and the
            // entries keep the order of the table.
            written.push_back({folder, list.kind, list.role});
        }
    }
    return written;
}
