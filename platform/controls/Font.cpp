/*
 * Turns a font and its colours into what the back end understands; both system colours and text
 * heights are asked of the current back end, unless a measuring function has been set in its
 * place.
 */
#include "platform/controls/Font.h"

#include <cstdlib>

#include "platform/backend/Backend.h"

namespace {
TFont::TextHeightMeasure& measureOverride() {
    static TFont::TextHeightMeasure measure;
    return measure;
}
}  // namespace

namespace platform {
Rgb ColorToRgb(TColor color) {
    const auto c = static_cast<std::uint32_t>(color);
    if (c & 0x80000000u)
        return backend::CurrentBackend().SystemColorValue(
            static_cast<backend::SystemColor>(c & 0xFF));
    // Red and blue change places and green stays: 0x00332211 becomes 0x112233.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
}  // namespace platform

platform::backend::FontDescription TFont::Description() const {
    // A height of 0 asks for the default size.
    return {name_, height_ == 0 ? 11 : std::abs(height_)};
}

int TFont::TextHeight() const {
    // The override gets the whole font, not its description, so it sees a height of 0 or below as
    // stored.
    if (measureOverride())
        return measureOverride()(*this);
    return platform::backend::CurrentBackend().TextHeight(Description());
}

void TFont::SetTextHeightMeasure(TextHeightMeasure measure) {
    measureOverride() = std::move(measure);
}
