// Our patch adds deflating in pieces to libdeflate and must leave its plain
// one-call compression as it was: the same bytes as Debian's unpatched
// library of the same version, loaded beside ours.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DeflateInputs.h"
#include "DeflateReference.h"

namespace {

// Debian's shared libdeflate, unpatched. RTLD_LOCAL keeps its symbols from
// those of our static copy, and ours from it.
class UnpatchedLibdeflate {
public:
    UnpatchedLibdeflate() : library_(dlopen("libdeflate.so.0", RTLD_NOW | RTLD_LOCAL)) {
        if (!library_)
            throw std::runtime_error(std::string("Debian's libdeflate0 is needed: ") + dlerror());
        alloc_ = Symbol<decltype(&libdeflate_alloc_compressor)>("libdeflate_alloc_compressor");
        compress_ = Symbol<decltype(&libdeflate_deflate_compress)>("libdeflate_deflate_compress");
        bound_ = Symbol<decltype(&libdeflate_deflate_compress_bound)>("libdeflate_deflate_compress_bound");
        free_ = Symbol<decltype(&libdeflate_free_compressor)>("libdeflate_free_compressor");
    }
    ~UnpatchedLibdeflate() { dlclose(library_); }
    UnpatchedLibdeflate(const UnpatchedLibdeflate&) = delete;
    UnpatchedLibdeflate& operator=(const UnpatchedLibdeflate&) = delete;

    bool IsOurs() const { return compress_ == &libdeflate_deflate_compress; }

    std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& data, int level) const {
        const std::unique_ptr<libdeflate_compressor, decltype(free_)> compressor(alloc_(level), free_);
        if (!compressor)
            throw std::runtime_error("no compressor at level " + std::to_string(level));
        std::vector<std::uint8_t> out(bound_(compressor.get(), data.size()));
        out.resize(compress_(compressor.get(), data.data(), data.size(), out.data(), out.size()));
        return out;
    }

private:
    template <typename Function>
    Function Symbol(const char* name) const {
        void* found = dlsym(library_, name);
        if (!found)
            throw std::runtime_error(std::string("no ") + name + " in Debian's libdeflate");
        return reinterpret_cast<Function>(found);
    }

    void* library_;
    decltype(&libdeflate_alloc_compressor) alloc_;
    decltype(&libdeflate_deflate_compress) compress_;
    decltype(&libdeflate_deflate_compress_bound) bound_;
    decltype(&libdeflate_free_compressor) free_;
};

// Rows of a screenshot as the PNG writer hands them over: each filter byte
// followed by mostly flat runs of colour with some edges.
std::vector<std::uint8_t> ScreenRows(std::size_t rows, std::size_t width) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t y = 0; y < rows; ++y) {
        bytes.push_back(static_cast<std::uint8_t>(y % 5));
        for (std::size_t x = 0; x < width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                bytes.push_back(static_cast<std::uint8_t>((x / 37 + y / 11) % 3 == 0 ? 0xF0 : (x * channel + y) / 64));
    }
    return bytes;
}

}  // namespace

TEST(LibdeflatePatch, LeavesPlainCompressionAsDebiansLibraryDoesItAtEveryLevel) {
    const UnpatchedLibdeflate unpatched;
    ASSERT_FALSE(unpatched.IsOurs()) << "the system library resolved to our static copy";
    const struct {
        const char* name;
        std::vector<std::uint8_t> data;
    } inputs[] = {
        {"nothing", {}},
        {"one byte", {42}},
        {"words", Words(200000, 61)},
        {"noise", Noise(100000, 62)},
        {"one byte repeated", std::vector<std::uint8_t>(300000, 7)},
        // Larger than one block and than the match finders' window.
        {"screen rows", ScreenRows(200, 1024)},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        for (int level = 0; level <= 12; ++level) {
            SCOPED_TRACE(level);
            const std::vector<std::uint8_t> expected = unpatched.Deflate(input.data, level);
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(RawDeflateInOneCall(input.data, level), expected);
        }
    }
}
