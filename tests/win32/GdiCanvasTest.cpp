// The GDI canvas draws exactly what the canvas in memory draws: the same fills, the same opaque
// copies, and the same keyed copies, which leave out exactly the key colour and nothing near it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/graphics/ImageCanvas.h"
#include "platform/graphics/KeyMask.h"
#include "platform/win32/GdiCanvas.h"
#include "platform/win32/GdiSurfaces.h"
#include "platform/win32/WinApi.h"

namespace {

using platform::ImageCanvas;
using platform::KeyMask;
using platform::PixelView;
using platform::Rgb;
using platform::win32::GdiCanvas;
using platform::win32::GdiPictureCache;

constexpr Rgb kKey = 0xFF0000;
constexpr int kWidth = 64;
constexpr int kHeight = 40;

// A picture of `width` × `height` (an odd width, so that mask rows end inside a 16-bit word) on a
// pure-red surround, with pixels one step off the key beside it and a gradient elsewhere.
struct TestPicture {
    int width;
    int height;
    int stride;
    std::vector<std::uint32_t> pixels;
    KeyMask mask;

    TestPicture(int w, int h, int extraStride) : width(w), height(h), stride(w + extraStride) {
        pixels.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h), 0xFF123456u);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint32_t c = 0xFF000000u | static_cast<std::uint32_t>((x * 7) << 8 | y * 5);
                if (x < 3 || y < 2 || x >= w - 2)
                    c = 0xFF000000u | kKey;
                if (y == 4 && x == 5)
                    c = 0xFFFE0000u;  // (254, 0, 0)
                if (y == 4 && x == 6)
                    c = 0xFFFF0100u;  // (255, 1, 0)
                if (y == 5 && x == 5)
                    c = 0xFFFF0001u;  // (255, 0, 1)
                pixels[static_cast<std::size_t>(y * stride + x)] = c;
            }
        }
        mask = KeyMask(pixels.data(), w, h, stride, kKey);
    }
    PixelView View() const { return {pixels.data(), width, height, stride}; }
};

// A memory surface to draw on, read back pixel by pixel.
class Surface {
public:
    Surface() {
        const BITMAPINFO info = platform::win32::DibHeader(kWidth, kHeight);
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        previous_ = SelectObject(dc_, bitmap_);
    }
    ~Surface() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC Dc() const { return dc_; }
    // Read back through GetDIBits, as the screen's pixels would be.
    std::vector<Rgb> Pixels() const {
        GdiFlush();
        BITMAPINFO info = platform::win32::DibHeader(kWidth, kHeight);
        std::vector<std::uint32_t> words(kWidth * kHeight);
        SelectObject(dc_, previous_);
        GetDIBits(dc_, bitmap_, 0, kHeight, words.data(), &info, DIB_RGB_COLORS);
        SelectObject(dc_, bitmap_);
        std::vector<Rgb> out;
        for (std::uint32_t w : words)
            out.push_back(w & 0x00FFFFFFu);
        return out;
    }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    void* bits_ = nullptr;
};

std::vector<Rgb> PixelsOf(const ImageCanvas& canvas) {
    std::vector<Rgb> out;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            out.push_back(canvas.Pixel(x, y));
    return out;
}

int Differing(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

struct Placement {
    int x;
    int y;
};

class GdiCanvasTest : public testing::TestWithParam<Placement> {};

// Fill, then an opaque picture, then a keyed one over it: the order a window paints in.
TEST_P(GdiCanvasTest, DrawsWhatTheCanvasInMemoryDraws) {
    const Placement at = GetParam();
    const TestPicture background(45, 30, 3);
    const TestPicture disk(37, 23, 0);
    GdiPictureCache cache;
    Surface surface;
    GdiCanvas gdi(surface.Dc(), cache);
    ImageCanvas memory(kWidth, kHeight);

    for (platform::Canvas* canvas :
         {static_cast<platform::Canvas*>(&gdi), static_cast<platform::Canvas*>(&memory)}) {
        canvas->FillRect({0, 0, kWidth, kHeight}, 0xDEC68D);
        canvas->DrawOpaque(at.x - 4, at.y - 3, background.View());
        // Twice: the second drawing comes from the cached mask.
        canvas->DrawKeyed(at.x, at.y, disk.View(), disk.mask);
        canvas->DrawKeyed(at.x, at.y, disk.View(), disk.mask);
    }
    EXPECT_EQ(Differing(surface.Pixels(), PixelsOf(memory)), 0);
}

INSTANTIATE_TEST_SUITE_P(Placements, GdiCanvasTest,
                         testing::Values(Placement{10, 9}, Placement{-7, -5}, Placement{40, 30},
                                         Placement{0, 0}));

TEST(GdiCanvasKey, LeavesOutOnlyTheKeyColour) {
    const TestPicture disk(37, 23, 0);
    GdiPictureCache cache;
    Surface surface;
    GdiCanvas gdi(surface.Dc(), cache);
    gdi.FillRect({0, 0, kWidth, kHeight}, 0x00FF00);
    gdi.DrawKeyed(0, 0, disk.View(), disk.mask);
    const std::vector<Rgb> pixels = surface.Pixels();
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * kWidth + x)]; };
    EXPECT_EQ(at(0, 0), 0x00FF00u);    // a key pixel: the fill shows through
    EXPECT_EQ(at(36, 22), 0x00FF00u);  // the last key pixel of the last row
    EXPECT_EQ(at(5, 4), 0xFE0000u);
    EXPECT_EQ(at(6, 4), 0xFF0100u);
    EXPECT_EQ(at(5, 5), 0xFF0001u);
    EXPECT_EQ(at(37, 0), 0x00FF00u);  // beyond the picture
}

}  // namespace
