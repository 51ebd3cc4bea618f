// The GDI canvas draws exactly what the canvas in memory draws: the same fills, the same opaque
// copies from 32-bit and from 24-bit rows either way up, and the same keyed copies, which leave
// out exactly the key colour and nothing near it.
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
// pure-red surround, with pixels one step off the key beside it and a gradient elsewhere. Its
// rows lie as a bitmap's do (three bytes a pixel, rows padded to four bytes with nonzero fill,
// bottom-up or top-down) or as a decoded JPEG's (32-bit words, top-down).
struct TestPicture {
    int width;
    int height;
    platform::PixelFormat format;
    bool bottomUp;
    std::ptrdiff_t rowBytes;
    std::vector<std::uint8_t> bytes;
    KeyMask mask;

    TestPicture(int w, int h, platform::PixelFormat f, bool storedBottomUp)
        : width(w), height(h), format(f), bottomUp(storedBottomUp) {
        const int size = f == platform::PixelFormat::Bgr24 ? 3 : 4;
        rowBytes = (std::ptrdiff_t{w} * size + 3) / 4 * 4;
        bytes.assign(static_cast<std::size_t>(rowBytes * h), 0xA5);
        for (int y = 0; y < h; ++y) {
            std::uint8_t* row = bytes.data() + (bottomUp ? h - 1 - y : y) * rowBytes;
            for (int x = 0; x < w; ++x) {
                Rgb c = static_cast<Rgb>((x * 7) << 8 | y * 5);
                if (x < 3 || y < 2 || x >= w - 2)
                    c = kKey;
                if (y == 4 && x == 5)
                    c = 0xFE0000;  // (254, 0, 0)
                if (y == 4 && x == 6)
                    c = 0xFF0100;  // (255, 1, 0)
                if (y == 5 && x == 5)
                    c = 0xFF0001;  // (255, 0, 1)
                std::uint8_t* p = row + x * size;
                p[0] = static_cast<std::uint8_t>(c);
                p[1] = static_cast<std::uint8_t>(c >> 8);
                p[2] = static_cast<std::uint8_t>(c >> 16);
                if (size == 4)
                    p[3] = 0xFF;
            }
        }
        mask = KeyMask(View(), kKey);
    }
    PixelView View() const {
        const std::uint8_t* first = bytes.data();
        return {bottomUp ? first + (height - 1) * rowBytes : first, width, height,
                bottomUp ? -rowBytes : rowBytes, format};
    }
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
    const TestPicture background(45, 30, platform::PixelFormat::Xrgb32, false);
    const TestPicture disk(37, 23, platform::PixelFormat::Bgr24, true);
    const TestPicture plate(11, 7, platform::PixelFormat::Bgr24, false);
    GdiPictureCache cache;
    Surface surface;
    GdiCanvas gdi(surface.Dc(), cache);
    ImageCanvas memory(kWidth, kHeight);

    for (platform::Canvas* canvas :
         {static_cast<platform::Canvas*>(&gdi), static_cast<platform::Canvas*>(&memory)}) {
        canvas->FillRect({0, 0, kWidth, kHeight}, 0xDEC68D);
        canvas->DrawOpaque(at.x - 4, at.y - 3, background.View());
        canvas->DrawOpaque(at.x + 20, at.y + 1, plate.View());
        // Twice: the second drawing comes from the cached region.
        canvas->DrawKeyed(at.x, at.y, disk.View(), disk.mask);
        canvas->DrawKeyed(at.x, at.y, disk.View(), disk.mask);
    }
    EXPECT_EQ(Differing(surface.Pixels(), PixelsOf(memory)), 0);
}

INSTANTIATE_TEST_SUITE_P(Placements, GdiCanvasTest,
                         testing::Values(Placement{10, 9}, Placement{-7, -5}, Placement{40, 30},
                                         Placement{0, 0}));

TEST(GdiCanvasKey, LeavesOutOnlyTheKeyColour) {
    const TestPicture disk(37, 23, platform::PixelFormat::Bgr24, true);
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

// As a window paints into its buffer: the context's origin moved and its own clip set, which
// the keyed copy keeps to.
TEST(GdiCanvasKey, KeepsToTheContextsOriginAndClip) {
    const TestPicture disk(37, 23, platform::PixelFormat::Bgr24, true);
    GdiPictureCache cache;
    Surface surface;
    GdiCanvas gdi(surface.Dc(), cache);
    ImageCanvas memory(kWidth, kHeight);
    gdi.FillRect({0, 0, kWidth, kHeight}, 0x00FF00);
    memory.FillRect({0, 0, kWidth, kHeight}, 0x00FF00);
    SetViewportOrgEx(surface.Dc(), -6, -4, nullptr);
    // The clip in device pixels: x 10 to 29, y 3 to 14.
    IntersectClipRect(surface.Dc(), 16, 7, 36, 19);
    gdi.DrawKeyed(12, 6, disk.View(), disk.mask);
    gdi.DrawKeyed(12, 6, disk.View(), disk.mask);
    SetViewportOrgEx(surface.Dc(), 0, 0, nullptr);
    SelectClipRgn(surface.Dc(), nullptr);
    ImageCanvas drawn(kWidth, kHeight);
    drawn.FillRect({0, 0, kWidth, kHeight}, 0x00FF00);
    drawn.DrawKeyed(6, 2, disk.View(), disk.mask);
    const std::vector<Rgb> all = PixelsOf(drawn);
    std::vector<Rgb> expected = PixelsOf(memory);
    for (int y = 3; y < 15; ++y) {
        for (int x = 10; x < 30; ++x)
            expected[static_cast<std::size_t>(y * kWidth + x)] =
                all[static_cast<std::size_t>(y * kWidth + x)];
    }
    EXPECT_EQ(Differing(surface.Pixels(), expected), 0);
}

}  // namespace
