#pragma once

#include <QImage>
#include <string>

#include "tools/PresetPackages.h"

// Draws the list picture of a preset package through the engine, as a host
// does, with a GL context current on the calling thread: a filter or a
// video effect over the sample picture, a transition's middle frame from
// the sample to the second picture, an animation's frame in the midst of
// its motion (a text's over the sample), a sticker or a bubble on its own. Throws std::runtime_error
// naming what could not be drawn.
class PresetPainter {
public:
    // The two stills as image files, the font text is drawn with, and a
    // sticker package the sticker animations move.
    PresetPainter(std::string sample, std::string second, std::string font, std::string sticker);

    QImage paint(const std::string& folder, PresetKind kind, PresetRole role) const;

private:
    QImage filter(const std::string& folder) const;
    QImage videoEffect(const std::string& folder) const;
    QImage transition(const std::string& folder) const;
    QImage mediaAnimation(const std::string& folder, PresetRole role) const;
    QImage sticker(const std::string& folder) const;
    QImage bubble(const std::string& folder) const;
    QImage stickerAnimation(const std::string& folder, PresetRole role) const;
    QImage textAnimation(const std::string& folder, PresetRole role) const;

    std::string mSample;
    std::string mSecond;
    std::string mFont;
    std::string mSticker;
};
