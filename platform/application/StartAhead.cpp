#include "platform/application/StartAhead.h"

#include <string>

#include "platform/codecs/PictureRecord.h"
#include "platform/controls/Font.h"
#include "platform/core/Resources.h"
#include "platform/stream/LayoutStream.h"

namespace platform {
namespace {

// Made and read on the thread that runs the program's start.
StartAhead* current = nullptr;

// The font the form's own properties give it, as TForm applies them.
backend::FontDescription FormFont(const LayoutObject& form) {
    TFont font;
    for (const LayoutProperty& p : form.properties) {
        if (p.name == "Font.Name" && p.value.kind == ValueKind::String)
            font.SetName(std::string(p.value.text));
        else if (p.name == "Font.Height" && p.value.kind == ValueKind::Integer)
            font.SetHeight(p.value.integer);
    }
    return font.Description();
}

struct FirstPictures {
    Bytes jpeg;         // the first JPEG picture's file image
    Bytes keyedBitmap;  // the first bitmap drawn keyed (Transparent), whose mask is made first
};

// The first pictures among the form's controls in stored order, which is the order they are
// painted in, where their bytes are the program's own and stay in place: only then does the
// picture keep pointing at these very bytes.
FirstPictures FindFirstPictures(const LayoutObject& form) {
    FirstPictures first;
    for (const LayoutObject& control : form.children) {
        Bytes file;
        std::string_view type;
        bool transparent = false;
        for (const LayoutProperty& p : control.properties) {
            if (p.name == "Picture.Data" && p.value.kind == ValueKind::Binary) {
                const codecs::PictureRecord record = codecs::ParsePictureRecord(p.value.binary);
                if (record.damage == codecs::RecordDamage::None &&
                    LastsForTheProgram(record.file)) {
                    file = record.file;
                    type = record.typeName;
                }
            } else if (p.name == "Transparent") {
                transparent = p.value.kind == ValueKind::True;
            }
        }
        if (file.empty())
            continue;
        if (type == codecs::kJpegTypeName && first.jpeg.empty())
            first.jpeg = file;
        else if (type == codecs::kBitmapTypeName && transparent && first.keyedBitmap.empty())
            first.keyedBitmap = file;
    }
    return first;
}

}  // namespace

StartAhead::StartAhead(const ClassInfo& mainForm) : previous_(current) {
    current = this;
    try {
        const auto stream = FindProgramResource(std::string(mainForm.name));
        if (!stream)
            return;
        const LayoutObject form = ParseLayoutStream(*stream);
        if (form.className != mainForm.name)
            return;
        font_ = FormFont(form);
        const FirstPictures first = FindFirstPictures(form);
        pictures_.emplace(first.jpeg, first.keyedBitmap);
    } catch (...) {
        // The window's own reading of the layout meets the same fault and reports it.
    }
}

StartAhead::~StartAhead() {
    current = previous_;
}

std::optional<backend::FontDescription> StartAhead::MainFormFont() {
    return current ? current->font_ : std::nullopt;
}

}  // namespace platform
