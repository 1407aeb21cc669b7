/*
 * Runs one table of cases through formatTime, which takes seconds, and formatFrameTime, which
 * takes a frame count and a rate. A negative rate in a row picks the first function, so the
 * withFrames column has no effect there.
 */
#include <gtest/gtest.h>

#include "editor/helper/TimeText.h"

using namespace KYZUVideoEngine::Cutbench;

TEST(TimeText, SecondsAndFramesInTheHouseStyle) {
    struct Case {
        int value;
        int rate;  // -1: formatTime of value
        bool pad;
        bool withFrames;
        const char* text;
    };
    // Frames are divided by the rate and the remainder is kept: 1234 at 25 is 49 seconds and 9
    // frames. Without a frame field the remainder is dropped, so 2997 at 30 is 99 seconds,
    // 00:01:39. Without padding, leading zero fields fall away.
    const Case cases[] = {
        {0, -1, true, false, "00:00:00"},       {0, -1, false, false, "00"},
        {-5, -1, true, false, "00:00:00"},      {-5, -1, false, false, "00"},
        {59, -1, true, false, "00:00:59"},      {59, -1, false, false, "59"},
        {60, -1, true, false, "00:01:00"},      {123, -1, false, false, "02:03"},
        {3599, -1, true, false, "00:59:59"},    {3600, -1, true, false, "01:00:00"},
        {3600, -1, false, false, "01:00:00"},   {3723, -1, false, false, "01:02:03"},
        {360000, -1, true, false, "100:00:00"}, {1234, 25, true, true, "00:00:49:09"},
        {24, 25, true, true, "00:00:00:24"},    {25, 25, true, true, "00:00:01:00"},
        {0, 25, true, true, "00:00:00:00"},     {1234, 25, false, true, "49:09"},
        {100, 0, true, true, "00:01:40:00"},    {100, 0, true, false, "00:00:00"},
        {100, 0, false, false, "00"},           {1499, 25, true, false, "00:00:59"},
        {2997, 30, true, false, "00:01:39"},    {2147483647, 1, true, true, "596523:14:07:00"},
    };
    for (const Case& c : cases) {
        const QString text =
            c.rate < 0 ? formatTime(c.value, c.pad) : formatFrameTime(c.value, c.rate, c.pad, c.withFrames);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.value << " at " << c.rate;
    }
}
