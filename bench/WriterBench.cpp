// Times the four compressed-image writers on screen-like pictures against the
// libraries driven directly at the same settings, and prints one table.
//
//   grabnook_bench [runs]     (default 5 timed runs per case, plus one for memory)

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "DirectEncoders.h"
#include "PeakMemory.h"
#include "ScreenPictures.h"
#include "output/ByteSink.h"
#include "output/Jpeg2000Bitmap.h"
#include "output/JpegImage.h"
#include "output/PngImage.h"
#include "output/TiffWriter.h"

namespace grabnook::bench {
namespace {

struct VectorSink final : ByteSink {
    std::vector<std::uint8_t> bytes;
    void Write(std::span<const std::uint8_t> piece) override { bytes.insert(bytes.end(), piece.begin(), piece.end()); }
};

// One encoder run: returns the encoded bytes (or the file's, for TIFF).
using Encoder = std::function<std::vector<std::uint8_t>()>;

struct Result {
    double medianMs = 0;
    double medianCpuMs = 0;  // all threads of the process: steadier than wall time on a busy machine
    std::vector<std::uint8_t> bytes;
    std::optional<long long> peak;
};

double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Result Measure(int runs, const Encoder& encode) {
    Result result;
    result.peak = PeakResidentGrowth([&] { result.bytes = encode(); });
    std::vector<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuMs();
        encode();
        cpu.push_back(CpuMs() - cpuStart);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    result.medianMs = Median(wall);
    result.medianCpuMs = Median(cpu);
    return result;
}

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file) {
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
    return bytes;
}

struct Case {
    std::string writer;
    Encoder ours, direct;
    // Whether our output holds the library's bytes unchanged ("-" when the
    // containers differ by design).
    std::function<std::string(const std::vector<std::uint8_t>&, const std::vector<std::uint8_t>&)> same;
};

std::string Identical(const std::vector<std::uint8_t>& ours, const std::vector<std::uint8_t>& direct) {
    return ours == direct ? "yes" : "NO";
}

// The JP2 file ends with the codestream box.
std::string EndsWith(const std::vector<std::uint8_t>& ours, const std::vector<std::uint8_t>& direct) {
    return ours.size() >= direct.size() && std::equal(direct.begin(), direct.end(), ours.end() - static_cast<long>(direct.size()))
               ? "yes"
               : "NO";
}

std::string Mib(const std::optional<long long>& bytes) {
    if (!bytes)
        return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(*bytes) / (1024.0 * 1024.0));
    return text;
}

std::vector<Case> Cases(const Raster& raster, const std::filesystem::path& dir) {
    auto toMemory = [](auto save) {
        VectorSink sink;
        save(sink);
        return std::move(sink.bytes);
    };
    return {
        {"PNG",
         [&raster, toMemory] {
             return toMemory([&](VectorSink& sink) {
                 TPNGObject png;
                 png.Assign(raster);
                 png.SaveToStream(sink);
             });
         },
         [&raster] { return PngDirect(raster); },
         [](const auto&, const auto&) { return std::string("-"); }},
        {"JPEG",
         [&raster, toMemory] {
             return toMemory([&](VectorSink& sink) {
                 TJPEGImage jpeg;
                 jpeg.SetQuality(70);
                 jpeg.Assign(raster);
                 jpeg.SaveToStream(sink);
             });
         },
         [&raster] { return JpegDirect(raster); }, Identical},
        {"TIFF",
         [&raster, dir] {
             WriteTiff(raster, (dir / "ours.tif").string());
             return FileBytes(dir / "ours.tif");
         },
         [&raster, dir] {
             TiffDirect(raster, (dir / "direct.tif").string());
             return FileBytes(dir / "direct.tif");
         },
         Identical},
        {"JPEG 2000",
         [&raster, toMemory] {
             return toMemory([&](VectorSink& sink) {
                 TJpeg2000Bitmap jpeg2000;
                 jpeg2000.SetLossless(false);
                 jpeg2000.SetQuality(80);
                 jpeg2000.Assign(raster);
                 jpeg2000.SaveToStream(sink);
             });
         },
         [&raster] { return Jp2Direct(raster, 80); }, EndsWith},
    };
}

int Run(int runs) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "grabnook-bench";
    std::filesystem::create_directories(dir);
    std::printf("1920 x 1080 Bgrx32, medians of %d runs; \"lib\" = the library driven directly at the same settings\n"
                "(OpenJPEG on one thread); ms = wall clock, cpu = CPU time of all threads; peak = growth of the\n"
                "resident set during one run.\n\n",
                runs);
    std::printf("| picture | writer | ms | cpu ms | bytes | lib ms | lib cpu ms | lib bytes | wall x | cpu x | size x "
                "| peak MiB | lib peak MiB | same bytes |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|\n");
    for (const Picture& picture : ScreenPictures(1920, 1080)) {
        for (const Case& c : Cases(picture.raster, dir)) {
            const Result ours = Measure(runs, c.ours);
            const Result direct = Measure(runs, c.direct);
            std::printf("| %s | %s | %.1f | %.1f | %zu | %.1f | %.1f | %zu | %.2f | %.2f | %.3f | %s | %s | %s |\n",
                        picture.name.c_str(), c.writer.c_str(), ours.medianMs, ours.medianCpuMs, ours.bytes.size(),
                        direct.medianMs, direct.medianCpuMs, direct.bytes.size(), ours.medianMs / direct.medianMs,
                        ours.medianCpuMs / direct.medianCpuMs,
                        static_cast<double>(ours.bytes.size()) / static_cast<double>(direct.bytes.size()),
                        Mib(ours.peak).c_str(), Mib(direct.peak).c_str(), c.same(ours.bytes, direct.bytes).c_str());
            std::fflush(stdout);
        }
        // zlib alone over the PNG writer's filtered rows: what no PNG writer of this design can beat.
        const std::vector<std::uint8_t> filtered = SubFilteredRows(picture.raster);
        std::size_t floorBytes = 0;
        const Result floor = Measure(runs, [&] {
            floorBytes = DeflateFloor(filtered);
            return std::vector<std::uint8_t>();
        });
        std::printf("| %s | zlib floor for PNG | %.1f | %.1f | %zu | | | | | | | | | |\n", picture.name.c_str(),
                    floor.medianMs, floor.medianCpuMs, floorBytes);
        std::fflush(stdout);
    }
    std::filesystem::remove_all(dir);
    return 0;
}

}  // namespace
}  // namespace grabnook::bench

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    return grabnook::bench::Run(runs);
}
