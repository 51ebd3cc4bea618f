#pragma once

#include "platform/core/ByteReader.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/ImageCanvas.h"
#include "platform/graphics/Picture.h"

// A picture record the way a picture control takes it: read by TPicture (the type name chooses
// the class), then drawn keyed and opaque, which decodes a JPEG and builds a bitmap's mask. The
// canvas is as large as the picture and one pixel more each way, so that every picture pixel is
// written and a buffer shorter than its size shows. Only the library's own errors may come out.
inline void ReadAndDrawPicture(platform::Bytes record) {
    try {
        TPicture picture;
        picture.ReadData(record);
        TGraphic* graphic = picture.Graphic();
        platform::ImageCanvas canvas(graphic->Width() + 1, graphic->Height() + 1);
        for (const bool transparent : {true, false}) {
            graphic->SetTransparent(transparent);
            graphic->Draw(canvas, 1, 1);
        }
    } catch (const Exception&) {
    }
}
