/*
 * Keeps a BMP as a view of its stored rows and draws from that view. Loading replaces the view and
 * resets what was derived from an earlier file. The first transparent drawing then takes the key
 * colour and obtains the mask, which later drawings reuse.
 */
#include "platform/graphics/Bitmap.h"

#include <stdexcept>
#include <utility>

#include "platform/codecs/BmpReader.h"
#include "platform/core/Resources.h"
#include "platform/graphics/PicturesAhead.h"

void TBitmap::LoadFromBytes(platform::Bytes file) {
    std::vector<std::uint8_t> copy;
    if (!platform::LastsForTheProgram(file)) {
        copy.assign(file.begin(), file.end());
        file = copy;
    }
    // Read before any member changes, so if this raises, the earlier picture stays as it was.
    const platform::codecs::BmpRows rows = platform::codecs::ReadBmp(file);
    // Moving the vector keeps its buffer, which the rows point into.
    copy_ = std::move(copy);
    file_ = file;
    rowsArrived_ = false;
    rows_ = {rows.top, rows.width, rows.height, rows.stride, platform::PixelFormat::Bgr24};
    mask_ = {};
    key_ = 0;
}

void TBitmap::RaiseDamagedRecord(platform::codecs::RecordDamage) const {
    platform::codecs::RaiseInvalidBitmap();
}

void TBitmap::Draw(platform::Canvas& canvas, int x, int y) {
    if (!rows_.top)
        return;
    if (!RowsArrived())
        return;
    if (Transparent()) {
        // An empty mask doubles as the sign that none has been built since the last load.
        if (mask_.Empty())
            BuildMask();
        canvas.DrawKeyed(x, y, rows_, mask_);
    } else {
        canvas.DrawOpaque(x, y, rows_);
    }
}

std::uint32_t TBitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= rows_.width || y >= rows_.height)
        throw std::out_of_range("TBitmap::Pixel outside the picture");
    return rows_.At(x, y);
}

// Built once: the picture never changes afterwards.
void TBitmap::BuildMask() {
    // Row 0 is the top one, so in a picture 10 pixels high the bottom-left pixel is (0, 9).
    key_ = rows_.At(0, rows_.height - 1);
    if (auto ahead = platform::PicturesAhead::TakeMask(rows_, key_))
        mask_ = std::move(*ahead);
    else
        mask_ = platform::KeyMask(rows_, key_);
}

bool TBitmap::RowsArrived() {
    if (!rowsArrived_)
        rowsArrived_ = platform::ProgramBytesArrived(file_);
    return rowsArrived_;
}
