/*
 * Reads two font files into memory and turns text set in them into vector outlines. The bytes are
 * loaded once and kept, and each request for a size builds a raw font from them. Loading registers
 * the fonts with Qt, so a QGuiApplication must exist first.
 */
#include "Typefaces.h"

#include <QFile>
#include <QFontDatabase>
#include <stdexcept>

namespace picturegen {

namespace {

const char* const kFontDirectory = "/usr/share/fonts/opentype/ebgaramond/";

QByteArray loadFace(const char* fileName) {
    const QString path = QString::fromLatin1(kFontDirectory) + QString::fromLatin1(fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read the font " + path.toStdString() +
                                 " (install the Debian package fonts-ebgaramond)");
    }
    QByteArray data = file.readAll();
    // The id only tells success from failure; later fonts are built from the bytes, not looked up
    // by family.
    if (QFontDatabase::addApplicationFontFromData(data) < 0) {
        throw std::runtime_error("the font " + path.toStdString() + " is not a usable font file");
    }
    return data;
}

}  // namespace

Typefaces Typefaces::load() {
    Typefaces faces;
    faces.roman_ = loadFace("EBGaramond12-Regular.otf");
    faces.italic_ = loadFace("EBGaramond12-Italic.otf");
    return faces;
}

QRawFont Typefaces::roman(double pixelSize) const {
    return QRawFont(roman_, pixelSize, QFont::PreferNoHinting);
}

QRawFont Typefaces::italic(double pixelSize) const {
    return QRawFont(italic_, pixelSize, QFont::PreferNoHinting);
}

QPainterPath textOutline(const QRawFont& font, const QString& text, double letterSpacing,
                         double* width) {
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
    QPainterPath path;
    double x = 0.0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        path.addPath(font.pathForGlyph(glyphs[i]).translated(x, 0.0));
        x += advances[i].x();
        // No space follows the last glyph: advances 10, 12, 11 with spacing 2 start glyphs at 0,
        // 12, 26 and give width 37.
        if (i + 1 < glyphs.size()) {
            x += letterSpacing;
        }
    }
    if (width != nullptr) {
        *width = x;
    }
    return path;
}

double capHeightRatio(const QRawFont& font) {
    // Measures the drawn outline; an H 65 high at pixel size 100 gives 0.65.
    return textOutline(font, QStringLiteral("H")).boundingRect().height() / font.pixelSize();
}

}  // namespace picturegen
