// The picture set's costs, each measured beside a floor: a plain memcpy of as many bytes as the
// measured step reads or writes. The closing table gives every measurement as a multiple of its
// floor, which compares across machines where absolute times do not.
//
//   load        the 24 bitmap records checked and the scan's header read, as the window loads
//               them from the program's own bytes; floor: copying the records' bytes
//   scan first  the scan's first drawing, which decodes it; floor: copying its decoded pixels
//   scan again  a later drawing of the scan; same floor
//   disk first  picture 1's first transparent drawing, which builds its mask; floor: copying
//               its pixels
//   disk again  a later drawing of picture 1; same floor
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LastingBytes.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/Picture.h"
#include "platform/qt/QtCanvas.h"

namespace {

using ByteVector = std::vector<std::uint8_t>;

ByteVector ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return ByteVector(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ByteVector MakeRecord(std::string_view typeName, const ByteVector& file) {
    ByteVector record;
    record.reserve(1 + typeName.size() + 4 + file.size());
    record.push_back(static_cast<std::uint8_t>(typeName.size()));
    record.insert(record.end(), typeName.begin(), typeName.end());
    for (int shift = 0; shift < 32; shift += 8) {
        record.push_back(static_cast<std::uint8_t>(file.size() >> shift));
    }
    record.insert(record.end(), file.begin(), file.end());
    return record;
}

// The set in read-only pages that last until the process ends, as the program's own resources
// do (LastingBytes.h), so that the pictures read it in place as they read the program's.
using Stored = std::span<const std::uint8_t>;
struct PictureSet {
    std::vector<Stored> diskRecords;
    Stored scanRecord;
    Stored scanFile;
    Stored disk1File;
    std::size_t recordBytes = 0;
    bool complete = false;
};

const PictureSet& Pictures() {
    static const PictureSet set = [] {
        PictureSet s;
        // CIPHERDISK_PICTURES names another set, such as a candidate before it is committed.
        const char* other = std::getenv("CIPHERDISK_PICTURES");
        const std::filesystem::path dir = other && *other ? other : CIPHERDISK_PICTURES_DIR;
        for (int step = 1; step <= 24; ++step) {
            char name[16];
            std::snprintf(name, sizeof name, "disk%02d.bmp", step);
            if (!std::filesystem::exists(dir / name))
                return s;
            const ByteVector file = ReadFile(dir / name);
            if (step == 1)
                s.disk1File = LastingBytes("BENCH_DISK1", file);
            s.diskRecords.push_back(LastingBytes("BENCH_DISK_RECORD_" + std::to_string(step),
                                                 MakeRecord("TBitmap", file)));
            s.recordBytes += s.diskRecords.back().size();
        }
        if (!std::filesystem::exists(dir / "scan.jpg"))
            return s;
        const ByteVector scan = ReadFile(dir / "scan.jpg");
        s.scanFile = LastingBytes("BENCH_SCAN", scan);
        s.scanRecord = LastingBytes("BENCH_SCAN_RECORD", MakeRecord("TJPEGImage", scan));
        s.recordBytes += s.scanRecord.size();
        s.complete = true;
        return s;
    }();
    return set;
}

bool Available(benchmark::State& state) {
    if (Pictures().complete)
        return true;
    state.SkipWithError("pictures/ does not hold the whole set yet");
    return false;
}

constexpr int kScanWidth = 479;
constexpr int kScanHeight = 432;

// The window's client area in small: room for the scan at (23, 23).
QImage Canvas() {
    return QImage(528, 480, QImage::Format_RGB32);
}

void Memcpy(benchmark::State& state, std::size_t bytes) {
    std::vector<std::uint8_t> from(bytes, 0x5A);
    std::vector<std::uint8_t> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void Load(benchmark::State& state) {
    if (!Available(state))
        return;
    std::vector<TPicture> pictures(25);
    for (auto _ : state) {
        for (std::size_t i = 0; i < 24; ++i)
            pictures[i].ReadData(Pictures().diskRecords[i]);
        pictures[24].ReadData(Pictures().scanRecord);
        benchmark::DoNotOptimize(pictures.data());
    }
}

// The first drawing of a picture freshly read: the scan decodes, a disk builds its mask.
template <class Graphic>
void FirstDrawing(benchmark::State& state, Stored file, QPoint at) {
    if (!Available(state))
        return;
    QImage image = Canvas();
    QPainter painter(&image);
    platform::qt::PictureScratch scratch;
    platform::qt::QtCanvas canvas(painter, scratch);
    for (auto _ : state) {
        state.PauseTiming();
        auto picture = std::make_unique<Graphic>();
        picture->LoadFromBytes(file);
        picture->SetTransparent(true);
        state.ResumeTiming();
        picture->Draw(canvas, at.x(), at.y());
        state.PauseTiming();
        picture.reset();
        state.ResumeTiming();
    }
}

// Every later drawing, which only copies pixels.
template <class Graphic>
void LaterDrawing(benchmark::State& state, Stored file, QPoint at) {
    if (!Available(state))
        return;
    QImage image = Canvas();
    QPainter painter(&image);
    platform::qt::PictureScratch scratch;
    platform::qt::QtCanvas canvas(painter, scratch);
    Graphic picture;
    picture.LoadFromBytes(file);
    picture.SetTransparent(true);
    picture.Draw(canvas, at.x(), at.y());
    for (auto _ : state)
        picture.Draw(canvas, at.x(), at.y());
}

// Prints the usual table, then each measurement as a multiple of its floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0)
                continue;
            seconds_[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-12s %14s %14s %10s\n", "step", "time", "floor", "ratio");
        for (const char* step : {"load", "scan first", "scan again", "disk first", "disk again"}) {
            const auto measured = seconds_.find(step);
            const auto floor = seconds_.find(std::string(step) + " floor");
            if (measured == seconds_.end() || floor == seconds_.end())
                continue;
            std::printf("%-12s %11.1f us %11.1f us %9.1fx\n", step, measured->second * 1e6,
                        floor->second * 1e6, measured->second / floor->second);
        }
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::size_t scanPixels = std::size_t{kScanWidth} * kScanHeight * 4;
    // Picture 1 is 327 × 323; without the set the floors still run and show the machine's speed.
    const std::size_t diskPixels = std::size_t{327} * 323 * 4;
    const std::size_t recordBytes = Pictures().complete ? Pictures().recordBytes : 7'673'946;
    const auto us = benchmark::kMicrosecond;
    benchmark::RegisterBenchmark("load", Load)->Unit(us);
    benchmark::RegisterBenchmark("load floor", Memcpy, recordBytes)->Unit(us);
    const QPoint scanAt(23, 23), diskAt(97, 76);
    benchmark::RegisterBenchmark("scan first", FirstDrawing<TJPEGImage>, Pictures().scanFile,
                                 scanAt)
        ->Unit(us);
    benchmark::RegisterBenchmark("scan again", LaterDrawing<TJPEGImage>, Pictures().scanFile,
                                 scanAt)
        ->Unit(us);
    benchmark::RegisterBenchmark("scan first floor", Memcpy, scanPixels)->Unit(us);
    benchmark::RegisterBenchmark("scan again floor", Memcpy, scanPixels)->Unit(us);
    benchmark::RegisterBenchmark("disk first", FirstDrawing<TBitmap>, Pictures().disk1File, diskAt)
        ->Unit(us);
    benchmark::RegisterBenchmark("disk again", LaterDrawing<TBitmap>, Pictures().disk1File, diskAt)
        ->Unit(us);
    benchmark::RegisterBenchmark("disk first floor", Memcpy, diskPixels)->Unit(us);
    benchmark::RegisterBenchmark("disk again floor", Memcpy, diskPixels)->Unit(us);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
