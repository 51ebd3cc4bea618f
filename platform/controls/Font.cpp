#include "platform/controls/Font.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>

namespace {
TFont::TextHeightMeasure& measureOverride() {
    static TFont::TextHeightMeasure measure;
    return measure;
}
}  // namespace

namespace platform {
QColor ToQColor(TColor color) {
    const auto c = static_cast<std::uint32_t>(color);
    if (c & 0x80000000u) {
        const QPalette palette = QGuiApplication::palette();
        switch (c & 0xFF) {
            case 0x05:
                return palette.color(QPalette::Base);
            case 0x08:
                return palette.color(QPalette::Text);
            case 0x0F:
                return palette.color(QPalette::Window);
            default:
                return palette.color(QPalette::WindowText);
        }
    }
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}
}  // namespace platform

QFont TFont::ToQFont() const {
    QFont font;
    font.setFamilies({QString::fromStdString(name_), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(height_ < 0 ? -height_ : (height_ > 0 ? height_ : 11));
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

int TFont::TextHeight() const {
    const QFont font = ToQFont();
    if (measureOverride())
        return measureOverride()(font);
    return QFontMetrics(font).height();
}

void TFont::SetTextHeightMeasure(TextHeightMeasure measure) {
    measureOverride() = std::move(measure);
}
