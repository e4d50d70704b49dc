// zlib driven directly, in one call each way: what the PNG writer's streams
// are checked against.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

// The whole stream inflated in one call; fails the test when that cannot be done.
inline std::vector<std::uint8_t> InflateInOneCall(const std::vector<std::uint8_t>& stream, std::size_t expectedSize) {
    std::vector<std::uint8_t> out(expectedSize + 1);
    uLongf size = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(out.data(), &size, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
    out.resize(size);
    return out;
}

// Deflated in one call at the PNG writer's settings (level 7, 32 KiB window,
// memory level 8, default strategy): what one stream fed row by row gives.
inline std::vector<std::uint8_t> DeflateInOneCall(const std::vector<std::uint8_t>& data) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 7, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}
