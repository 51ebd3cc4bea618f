// Pixel memory: buffers of any size, apart from each other, usable to their last byte, and
// released in any order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/codecs/PixelMemory.h"

namespace {

using platform::codecs::AllocatePixelMemory;
using platform::codecs::FreePixelMemory;

struct Buffer {
    std::uint8_t* data;
    std::size_t size;
    std::uint8_t fill;
};

TEST(PixelMemory, BuffersDoNotOverlapAndKeepWhatIsWrittenWhileOthersComeAndGo) {
    std::mt19937 random(7);
    std::vector<Buffer> live;
    // Sizes like the pictures' (about 420 KB), small ones, and one larger than a whole block.
    const std::size_t sizes[] = {1, 63, 64, 65, 327 * 323 * 4, 479 * 432 * 4, 17u << 20};
    for (int round = 0; round < 200; ++round) {
        if (!live.empty() && random() % 3 == 0) {
            const std::size_t i = random() % live.size();
            const Buffer b = live[i];
            EXPECT_TRUE(
                std::all_of(b.data, b.data + b.size, [&](std::uint8_t v) { return v == b.fill; }))
                << "buffer of " << b.size << " bytes changed";
            FreePixelMemory(b.data);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const std::size_t size = sizes[random() % std::size(sizes)];
        auto* data = static_cast<std::uint8_t*>(AllocatePixelMemory(size));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % 4, 0u);  // whole 32-bit pixels
        for (const Buffer& other : live) {
            EXPECT_TRUE(data + size <= other.data || other.data + other.size <= data)
                << "a new buffer overlaps a live one";
        }
        const auto fill = static_cast<std::uint8_t>(round);
        std::memset(data, fill, size);
        live.push_back({data, size, fill});
    }
    for (const Buffer& b : live)
        FreePixelMemory(b.data);
    FreePixelMemory(nullptr);  // nothing to free: no effect
}

}  // namespace
