// Comparing a decoded capture with the reference grab.
#pragma once

#include <gtest/gtest.h>

#include "Image.h"

namespace grabnook::e2e {

// Equal sizes and pixels; otherwise the count of differing pixels and the first.
::testing::AssertionResult SameImage(const Image& actual, const Image& expected);

// Peak signal-to-noise ratio over the three channels, in dB (infinite when equal).
double Psnr(const Image& actual, const Image& expected);

// The largest difference of one channel of one pixel.
int LargestChannelDifference(const Image& actual, const Image& expected);

}  // namespace grabnook::e2e
