#pragma once

#include <QByteArray>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

namespace picturegen {

// The printed figure is set in EB Garamond. The outlines are taken from the font files themselves,
// so the artwork does not depend on which of the installed optical sizes fontconfig would pick.
class Typefaces {
public:
    // Loads the roman and italic faces from the system's font directory; throws std::runtime_error
    // naming the missing file and the package that provides it.
    static Typefaces load();

    QRawFont roman(double pixelSize) const;
    QRawFont italic(double pixelSize) const;

private:
    QByteArray roman_;
    QByteArray italic_;
};

// The outline of one line of text with its left end of the baseline at the origin, kerned, with
// extra space between letters; the advance width is stored in *width when asked for.
QPainterPath textOutline(const QRawFont& font, const QString& text, double letterSpacing = 0.0,
                         double* width = nullptr);

// The height of the font's capital H as a fraction of its pixel size.
double capHeightRatio(const QRawFont& font);

}  // namespace picturegen
