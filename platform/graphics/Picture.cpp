#include "platform/graphics/Picture.h"

#include <map>

#include "platform/codecs/PictureRecord.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/JpegImage.h"

namespace {

using Registry = std::map<std::string, TPicture::GraphicFactory, std::less<>>;

// Made on first use with the built-in classes already in it. A registration from a static
// initialiser in Bitmap.cpp or JpegImage.cpp could be dropped by the linker, which takes an
// object file out of a static library only when something refers to it.
Registry& registry() {
    static Registry classes{
        {std::string(platform::codecs::kBitmapTypeName),
         [] { return std::make_unique<TBitmap>(); }},
        {std::string(platform::codecs::kJpegTypeName),
         [] { return std::make_unique<TJPEGImage>(); }},
    };
    return classes;
}

}  // namespace

void TPicture::ReadData(platform::Bytes record) {
    using platform::codecs::RecordDamage;
    const platform::codecs::PictureRecord parts = platform::codecs::ParsePictureRecord(record);
    const auto found = registry().find(parts.typeName);
    // A name that matches no class would leave the control empty, and the window would show the
    // printed disk unturned at that step: a wrong view, so it is an error like any damage.
    if (found == registry().end())
        throw EInvalidGraphic("Unknown picture type " + std::string(parts.typeName));
    std::unique_ptr<TGraphic> graphic = found->second();
    if (parts.damage != RecordDamage::None)
        graphic->RaiseDamagedRecord(parts.damage);
    graphic->LoadFromBytes(parts.file);
    graphic_ = std::move(graphic);
}

void TPicture::RegisterGraphicClass(std::string typeName, GraphicFactory factory) {
    registry().insert_or_assign(std::move(typeName), std::move(factory));
}
