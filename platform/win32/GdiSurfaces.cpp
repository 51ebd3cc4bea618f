/*
 * Keeps the GDI objects that painting reuses: a memory context whose bitmap grows on demand, and
 * one clip region for each picture and mask. A region is built by scanning the mask row by row
 * into runs, joining equal rows into taller rectangles, and passing the list to the system in one
 * call. Both classes own their handles and free them when destroyed.
 */
#include "platform/win32/GdiSurfaces.h"

#include <algorithm>

namespace platform::win32 {

BITMAPINFO DibHeader(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height: the rows run top-down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

MemorySurface::~MemorySurface() {
    if (dc_) {
        // A bitmap cannot be deleted while a context has it selected, so the context's first
        // bitmap goes back in before the context and then the section are deleted.
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    if (bitmap_)
        DeleteObject(bitmap_);
}

HDC MemorySurface::Reserve(int width, int height) {
    if (dc_ && width <= width_ && height <= height_)
        return dc_;
    if (!dc_) {
        dc_ = CreateCompatibleDC(nullptr);
        if (!dc_)
            return nullptr;
    }
    // Neither side shrinks: with 100 × 50 held, a request for 80 × 60 makes 100 × 60. The 1 keeps
    // an empty request from asking for a bitmap without pixels.
    const int w = std::max({width, width_, 1});
    const int h = std::max({height, height_, 1});
    const BITMAPINFO info = DibHeader(w, h);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // On failure the old bitmap is still selected and the stored size still true, so a later call
    // can try again.
    if (!bitmap)
        return nullptr;
    HGDIOBJ old = SelectObject(dc_, bitmap);
    if (bitmap_) {
        // `old` is the smaller section, now deselected; its pixels are not carried over.
        DeleteObject(old);
    } else {
        previous_ = old;
    }
    bitmap_ = bitmap;
    width_ = w;
    height_ = h;
    return dc_;
}

GdiPictureCache::~GdiPictureCache() {
    for (const auto& [key, region] : regions_)
        DeleteObject(region);
}

namespace {

// The runs of drawn pixels of one row of the mask, as rectangles one pixel high.
void AddRow(const KeyMask& mask, int y, std::vector<RECT>& rects) {
    // With eight pixels of which 0, 1 and 5 are key, the runs are 2 to 5 and 6 to 8, the right end
    // excluded.
    int x = 0;
    while (x < mask.Width()) {
        while (x < mask.Width() && mask.IsKey(x, y))
            ++x;
        const int start = x;
        while (x < mask.Width() && !mask.IsKey(x, y))
            ++x;
        if (x > start)
            rects.push_back({start, y, x, y + 1});
    }
}

bool SameRuns(const RECT* a, const RECT* b, std::size_t count) {
    // Only the sides are compared, since the two rows differ in top and bottom by nature.
    for (std::size_t i = 0; i < count; ++i) {
        if (a[i].left != b[i].left || a[i].right != b[i].right)
            return false;
    }
    return true;
}

}  // namespace

HRGN GdiPictureCache::DrawnRegion(const PixelView& picture, const KeyMask& mask) {
    const Key key{picture.top, mask.Bits(), picture.width, picture.height};
    if (const auto it = regions_.find(key); it != regions_.end())
        return it->second;
    // The rows in bands, as a region keeps them: a row whose runs are those of the row above
    // makes the band above taller instead of adding its own.
    std::vector<RECT> rects;
    std::size_t band = 0;
    for (int y = 0; y < mask.Height(); ++y) {
        const std::size_t row = rects.size();
        AddRow(mask, y, rects);
        const std::size_t count = rects.size() - row;
        // Three rows with the single run 2 to 5 end as one rectangle {2, 0, 5, 3}.
        if (row > band && row - band == count && count > 0 && rects[band].bottom == y &&
            SameRuns(&rects[band], &rects[row], count)) {
            for (std::size_t i = band; i < row; ++i)
                rects[i].bottom = y + 1;
            rects.resize(row);
        } else {
            // Also taken for an empty row, which leaves `band` at the end of the list, so runs
            // below a gap start anew.
            band = row;
        }
    }
    std::vector<std::uint8_t> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    RGNDATAHEADER header{};
    header.dwSize = sizeof header;
    header.iType = RDH_RECTANGLES;
    header.nCount = static_cast<DWORD>(rects.size());
    header.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    header.rcBound = {0, 0, mask.Width(), mask.Height()};
    std::copy_n(reinterpret_cast<const std::uint8_t*>(&header), sizeof header, data.data());
    if (!rects.empty())
        std::copy_n(reinterpret_cast<const std::uint8_t*>(rects.data()),
                    rects.size() * sizeof(RECT), data.data() + sizeof header);
    HRGN region = ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                                  reinterpret_cast<const RGNDATA*>(data.data()));
    // A refused region is not stored, so the next drawing tries again. The stored handle itself is
    // returned: a caller that moves it must move it back.
    if (region)
        regions_.emplace(key, region);
    return region;
}

}  // namespace platform::win32
