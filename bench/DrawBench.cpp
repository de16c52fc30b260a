// Drawing-layer speed: a whole 640 x 480 frame copied opaque and transparent (block copy, CopyBits and a
// compiled sprite), each beside a plain memcpy of the same bytes measured in the same run, and a
// screen's worth of text lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "oslayer/Gfx.h"
#include "oslayer/GfxText.h"
#include "platform/BlitCode.h"
#include "platform/QuickDraw.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr size_t kBytes = size_t(kWidth) * kHeight;
constexpr uint8_t kTransparent = 16;

// A frame-sized sprite: coloured blobs on the transparent index, about a third of it transparent.
os::Image MakeSprite()
{
    os::Image s(kWidth, kHeight);
    uint32_t x = 12345;
    for (int32_t r = 0; r < kHeight; ++r) {
        uint8_t* row = s.BufferRow(r);
        for (int32_t c = 0; c < kWidth; ++c) {
            x = 22695477u * x + 1u;
            bool hole = ((c / 24 + r / 24) % 3) == 0;
            row[c] = hole ? kTransparent : uint8_t(20 + ((x >> 12) % 200));
        }
    }
    return s;
}

// Nanoseconds a plain memcpy of the frame's bytes takes here and now (best of several tries).
double MemcpyNanoseconds(const uint8_t* from, uint8_t* to)
{
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        constexpr int kRepeat = 50;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRepeat; ++i) {
            std::memcpy(to, from, kBytes);
            benchmark::ClobberMemory();
        }
        auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(end - start).count() / kRepeat);
    }
    return best;
}

// Runs `body` in the timed loop and reports its time per frame against memcpy's.
template <typename Body>
void RunAgainstMemcpy(benchmark::State& state, const uint8_t* from, uint8_t* to, Body&& body)
{
    double memcpyNs = MemcpyNanoseconds(from, to);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        body();
        benchmark::ClobberMemory();
    }
    auto end = std::chrono::steady_clock::now();
    double perFrame = std::chrono::duration<double, std::nano>(end - start).count() / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
    state.counters["memcpy_ns"] = memcpyNs;
    state.counters["x_memcpy"] = perFrame / memcpyNs;
}

void BM_Memcpy640x480(benchmark::State& state)
{
    std::vector<uint8_t> from(kBytes, 7), to(kBytes, 0);
    RunAgainstMemcpy(state, from.data(), to.data(), [&] { std::memcpy(to.data(), from.data(), kBytes); });
}
BENCHMARK(BM_Memcpy640x480);

void BM_OpaqueCopy640x480(benchmark::State& state)
{
    os::Image src = MakeSprite(), dst(kWidth, kHeight);
    RunAgainstMemcpy(state, src.Bits(), dst.Bits(),
                     [&] { os::CopyBlock(src, 0, 0, dst, 0, 0, kWidth, kHeight); });
}
BENCHMARK(BM_OpaqueCopy640x480);

void BM_TransparentCopy640x480(benchmark::State& state)
{
    os::Image src = MakeSprite(), dst(kWidth, kHeight);
    RunAgainstMemcpy(state, src.Bits(), dst.Bits(),
                     [&] { os::CopyBlock(src, 0, 0, dst, 0, 0, kWidth, kHeight, kTransparent); });
}
BENCHMARK(BM_TransparentCopy640x480);

// The frame's part of the display manager's 704 x 608 screen world: rows of different strides.
void BM_WorldToFrame640x480(benchmark::State& state)
{
    os::Image world(704, 608), frame(kWidth, kHeight);
    world.Fill(9);
    int32_t key = state.range(0) ? kTransparent : -1;
    RunAgainstMemcpy(state, world.Bits(), frame.Bits(),
                     [&] { os::CopyBlock(world, 64, 64, frame, 0, 0, kWidth, kHeight, key); });
}
BENCHMARK(BM_WorldToFrame640x480)->Arg(0)->Arg(1);

// The game's own call: CopyBits between two worlds, plain and with kTransparentMode.
void BM_CopyBitsWorlds640x480(benchmark::State& state)
{
    GWorldPtr a = nullptr, b = nullptr;
    NewGWorld(&a, 8, {0, 0, kWidth, kHeight});
    NewGWorld(&b, 8, {0, 0, kWidth, kHeight});
    *a->fImage = MakeSprite();
    int16_t mode = state.range(0) ? kTransparentMode : kSrcCopyMode;
    BackColorIndex(kTransparent);
    Rect r{0, 0, kWidth, kHeight};
    RunAgainstMemcpy(state, a->fImage->Bits(), b->fImage->Bits(),
                     [&] { CopyBits(a->fPortBits, b->fPortBits, r, r, mode, nullptr); });
    DisposeGWorld(a);
    DisposeGWorld(b);
}
BENCHMARK(BM_CopyBitsWorlds640x480)->Arg(0)->Arg(1);

void BM_CompiledSprite640x480(benchmark::State& state)
{
    os::Image src = MakeSprite(), dst(kWidth, kHeight);
    CompiledBlit blit;
    blit.CompileImage(src, kWidth, kHeight, kTransparent);
    RunAgainstMemcpy(state, src.Bits(), dst.Bits(), [&] { blit.Draw(dst, 0, 0); });
}
BENCHMARK(BM_CompiledSprite640x480);

// A screen's worth of text: 30 lines of 80 characters in a 16-pixel font.
void BM_TextScreen(benchmark::State& state)
{
    const char* dejavu = "/usr/share/fonts/truetype/dejavu";
    if (std::filesystem::exists(std::string(dejavu) + "/DejaVuSerif.ttf")) {
        os::SetFontFolder(dejavu);
        os::MapFace("Book Antiqua", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf");
    }
    os::Font font(os::FontSpec{16, 400, false, false, "Book Antiqua"});
    os::Image frame(kWidth, kHeight, true);
    const char* line = "The Board of Trade opens: coal 12, iron 9, timber 15, cotton 7, wool 4, grain 20.";
    int64_t characters = 0;
    for (auto _ : state) {
        for (int32_t y = 0; y < kHeight / 16; ++y) {
            os::DrawTextLine(frame, font, 2, 13 + 16 * y, line, 255);
            characters += int64_t(std::strlen(line));
        }
        benchmark::ClobberMemory();
    }
    state.counters["chars"] = benchmark::Counter(double(characters), benchmark::Counter::kIsRate);
    state.counters["font_file"] = font.HasFace() ? 1 : 0;
}
BENCHMARK(BM_TextScreen);

}  // namespace
