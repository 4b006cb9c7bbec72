/*
 * Checks pitch change on interleaved 16-bit samples: a pitch of 2 steps two frames at a time, and
 * positions between frames are interpolated per channel.
 */
#include "platform/desktop/services/resample.h"

#include <gtest/gtest.h>

namespace {

using platform::Resample;
using Samples = std::vector<int16_t>;

TEST(Resample, PitchChangesLengthAndInterpolates) {
    const Samples stereo = {0, 100, 10, 200, 20, 300, 30, 400, 40, 500};  // five frames
    EXPECT_EQ(Resample(stereo, 2, 1.0F), stereo);
    EXPECT_EQ(Resample(stereo, 2, 2.0F), (Samples{0, 100, 20, 300, 40, 500}));
    // Five frames read at positions 0, 0.5 and so on up to 4 give nine frames; nothing is made
    // past the last one.
    EXPECT_EQ(Resample(stereo, 2, 0.5F), (Samples{0, 100, 5, 150, 10, 200, 15, 250, 20, 300, 25,
                                                  350, 30, 400, 35, 450, 40, 500}));
    // Out of range pitches are held to 0.25 to 4 times.
    EXPECT_EQ(Resample(stereo, 2, 100.0F), (Samples{0, 100, 40, 500}));
    // Pitch 0 counts as 0.25, so there are 4 / 0.25 + 1 = 17 frames of two samples.
    EXPECT_EQ(Resample(stereo, 2, 0.0F).size(), 17U * 2);
}

TEST(Resample, DegenerateInput) {
    EXPECT_TRUE(Resample({}, 2, 2.0F).empty());
    EXPECT_TRUE(Resample(Samples{7}, 2, 2.0F).empty()) << "half a frame";
    EXPECT_EQ(Resample(Samples{7, 8}, 0, 2.0F), (Samples{7, 8}));
    // The midpoint is (-32768 + 32766) / 2 = -1.
    EXPECT_EQ(Resample(Samples{-32768, 32766}, 1, 0.5F), (Samples{-32768, -1, 32766}));
}

}  // namespace
