/*
 * Judges a decoded capture against a reference, either exactly, with a message that locates the
 * first mismatch, or by the size of the channel errors. Only SameImage compares the dimensions.
 * Psnr and LargestChannelDifference walk the pixels of actual and use the same index in expected,
 * so both images must already have the same size.
 */
#include "ImageCompare.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace grabnook::e2e {
namespace {

// Channel 0 is blue, 1 green and 2 red: 0x112233 gives 0x22 for channel 1. The result is signed so
// that differences can go below zero.
int ChannelOf(std::uint32_t pixel, int channel) {
    return static_cast<int>((pixel >> (8 * channel)) & 0xFF);
}

std::string Hex(std::uint32_t pixel) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(pixel));
    return text;
}

}  // namespace

::testing::AssertionResult SameImage(const Image& actual, const Image& expected) {
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << ", expected "
                                             << expected.width << "x" << expected.height;
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        if (actual.pixels[i] == expected.pixels[i]) continue;
        if (differing++ == 0) first = i;
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    // The index counts row by row, so the width splits it: index 25 in an image 10 wide is (5, 2).
    const auto x = static_cast<int>(first % static_cast<std::size_t>(actual.width));
    const auto y = static_cast<int>(first / static_cast<std::size_t>(actual.width));
    return ::testing::AssertionFailure() << differing << " pixels differ; the first at (" << x << ", " << y
                                         << "): " << Hex(actual.pixels[first]) << ", expected "
                                         << Hex(expected.pixels[first]);
}

double Psnr(const Image& actual, const Image& expected) {
    double squares = 0;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i)
        for (int channel = 0; channel < 3; ++channel) {
            const int difference = ChannelOf(actual.pixels[i], channel) - ChannelOf(expected.pixels[i], channel);
            squares += difference * difference;
        }
    // Equal images would divide by zero below.
    if (squares == 0) return std::numeric_limits<double>::infinity();
    const double meanSquare = squares / (3.0 * static_cast<double>(actual.pixels.size()));
    // If every channel is off by 1, the mean square is 1 and the result about 48.1 dB.
    return 10.0 * std::log10(255.0 * 255.0 / meanSquare);
}

int LargestChannelDifference(const Image& actual, const Image& expected) {
    int largest = 0;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i)
        for (int channel = 0; channel < 3; ++channel) {
            const int difference =
                std::abs(ChannelOf(actual.pixels[i], channel) - ChannelOf(expected.pixels[i], channel));
            if (difference > largest) largest = difference;
        }
    return largest;
}

}  // namespace grabnook::e2e
