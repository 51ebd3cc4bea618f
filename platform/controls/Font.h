#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/backend/NativeControls.h"
#include "platform/graphics/Canvas.h"

// A colour as the layout stores it: 0x00BBGGRR for a plain colour, or a system colour (the high
// bit set, the low byte naming the system colour).
using TColor = std::int32_t;
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008);
inline constexpr TColor clWindow = static_cast<TColor>(0x80000005);
inline constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
inline constexpr TColor clBlack = 0x000000;

namespace platform {
// The colour as red, green and blue; a system colour as this system shows it.
Rgb ColorToRgb(TColor color);
}  // namespace platform

enum class TFontCharset { Default, Ansi };

// A window's font. A negative height is the character height in pixels (without the leading);
// a positive one is the height of the whole character cell.
class TFont {
public:
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    int Height() const { return height_; }
    void SetHeight(int height) { height_ = height; }
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset charset) { charset_ = charset; }

    // What the native side is asked for.
    platform::backend::FontDescription Description() const;
    // The height in pixels of the text "0" in this font, as measured on this system.
    int TextHeight() const;

    // For tests: replaces how TextHeight() measures (an empty function restores the real one).
    using TextHeightMeasure = std::function<int(const TFont&)>;
    static void SetTextHeightMeasure(TextHeightMeasure measure);

private:
    std::string name_ = "Tahoma";
    int height_ = -11;
    TColor color_ = clWindowText;
    TFontCharset charset_ = TFontCharset::Default;
};
