/*
 * Feeds frame positions to the seek predictor and checks the mode and the next position it
 * answers. Samples enter through addSample, and predict works from the history they build, so the
 * order and spacing of the samples decide the result. Each test starts from a new predictor,
 * because that history carries over between calls.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "Render/Edit/project/KYTimeSeekPredictor.h"

using KYEdit::KYTimeSeekPredictor;

namespace {

// Adds each frame and predicts, as every draw does; the predictions made.
std::vector<std::pair<int, uint64_t>> drawFrames(KYTimeSeekPredictor& predictor,
                                                 std::initializer_list<uint64_t> frames) {
    std::vector<std::pair<int, uint64_t>> out;
    for (uint64_t frame : frames) {
        predictor.addSample(frame);
        // No expected mode is -1, so an output that predict left unwritten would show.
        int mode = -1;
        uint64_t next = 0;
        predictor.predict(&mode, &next);
        out.emplace_back(mode, next);
    }
    return out;
}

using Prediction = std::pair<int, uint64_t>;

}  // namespace

TEST(EditTimeSeekPredictor, PredictsTheCasesOfAProjectAt25Fps) {
    {
        KYTimeSeekPredictor predictor(25.0f, 0, false);
        EXPECT_EQ(predictor.frameDuration(), 40);
        int mode = -1;
        uint64_t frame = 99;
        // With no samples the answer is mode 7 and position 0, and it must overwrite the 99.
        predictor.predict(&mode, &frame);
        EXPECT_EQ(Prediction(mode, frame), Prediction(7, 0));
    }
    struct Case {
        std::initializer_list<uint64_t> frames;
        Prediction last;
    };
    // At 25 fps a frame lasts 1000 / 25 = 40. Mode 0 goes one such step on, 120 to 160, and mode 3
    // one step back, 160 to 120. Steps of 1 give mode 1, and the jump of 600 gives mode 2.
    const Case cases[] = {
        {{200}, {0, 240}}, {{0, 40, 80, 120}, {0, 160}}, {{200, 160}, {3, 120}},
        {{0, 1}, {1, 3}},  {{0, 1, 2}, {1, 3}},          {{0, 600}, {2, 1800}},
    };
    for (const Case& c : cases) {
        KYTimeSeekPredictor predictor(25.0f, 0, false);
        const auto predictions = drawFrames(predictor, c.frames);
        EXPECT_EQ(predictions.back(), c.last)
            << "after " << c.frames.size() << " frames from " << *c.frames.begin();
    }
}

TEST(EditTimeSeekPredictor, SteadyForwardStaysMode0AndAChangeOfDirectionEmptiesTheHistory) {
    KYTimeSeekPredictor predictor(25.0f, 0, false);
    const auto forward = drawFrames(predictor, {0, 40, 80, 120});
    for (const auto& prediction : forward) EXPECT_EQ(prediction.first, 0);
    EXPECT_EQ(predictor.sampleCount(), 4u);

    KYTimeSeekPredictor turning(25.0f, 0, false);
    // The second sample reverses the direction. It still gets a prediction, as the table above
    // shows, but no samples remain afterwards.
    drawFrames(turning, {200, 160});
    EXPECT_EQ(turning.sampleCount(), 0u);
}

TEST(EditTimeSeekPredictor, PredictingAgainWithoutASampleRepeatsThePrediction) {
    KYTimeSeekPredictor predictor(25.0f, 0, false);
    drawFrames(predictor, {0, 600});
    int mode = -1;
    uint64_t frame = 0;
    // Predicting must not use up the history or advance it: the answer stays 1800.
    predictor.predict(&mode, &frame);
    EXPECT_EQ(Prediction(mode, frame), Prediction(2, 1800));
}

TEST(EditTimeSeekPredictor, KeepsAboutOneSecondOfSamples) {
    KYTimeSeekPredictor odd(24.5f, 0, false);
    // 1000 / 24.5 is 40.8 and rounds up to 41; 1000 / 30 is 33.3 and rounds down to 33.
    EXPECT_EQ(odd.frameDuration(), 41);
    for (uint64_t frame = 0; frame < 40; ++frame) odd.addSample(frame);
    // Of forty samples 26 are held, slightly more than the 24.5 frames of one second.
    EXPECT_EQ(odd.sampleCount(), 26u);

    KYTimeSeekPredictor thirty(30.0f, 0, false);
    EXPECT_EQ(thirty.frameDuration(), 33);
    EXPECT_EQ(thirty.trim(0), 0u);
}

TEST(EditTimeSeekPredictor, AFrameRateThatIsNotPositiveNeverPredicts) {
    // Such a rate gives no usable frame length, so the answer stays that of an empty predictor
    // whatever is added.
    for (float fps : {0.0f, -25.0f}) {
        KYTimeSeekPredictor predictor(fps, 0, false);
        const auto predictions = drawFrames(predictor, {0, 40, 80});
        for (const auto& prediction : predictions) EXPECT_EQ(prediction, Prediction(7, 0)) << fps;
    }
}

TEST(EditTimeSeekPredictor, BackwardStepsAreSigned) {
    KYTimeSeekPredictor predictor(25.0f, 0, false);
    // Small steps back: mode 4; the prediction never wraps below frame 0.
    const auto predictions = drawFrames(predictor, {10, 9, 8, 3, 1});
    EXPECT_EQ(predictions[1].first, 4);
    EXPECT_EQ(predictions.back().first, 4);
    // The position is unsigned, so a step below 0 would wrap to a huge number and fail this bound.
    EXPECT_LE(predictions.back().second, 1u);
    EXPECT_EQ(KYTimeSeekPredictor::msToFrames(1000, 25.0), 25);
    // -1020 ms are -25.5 frames; the result is -26, not the -25 that truncation would give.
    EXPECT_EQ(KYTimeSeekPredictor::msToFrames(-1020, 25.0), -26);
}
