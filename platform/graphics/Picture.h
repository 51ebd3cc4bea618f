#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/ByteReader.h"
#include "platform/graphics/Graphic.h"

// The picture of a picture control: holds at most one TGraphic.
class TPicture {
public:
    using GraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

    // Reads a picture record: type-name length (1 byte), type name (ASCII), data length (4 bytes,
    // little-endian), file image. The type name alone chooses the graphic class; a name that
    // matches no registered class raises EInvalidGraphic naming it.
    void ReadData(platform::Bytes record);

    TGraphic* Graphic() const { return graphic_.get(); }
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }

    // The graphic classes a record may name. "TBitmap" and "TJPEGImage" are registered from the
    // start; tests may add their own.
    static void RegisterGraphicClass(std::string typeName, GraphicFactory factory);

private:
    std::unique_ptr<TGraphic> graphic_;
};
