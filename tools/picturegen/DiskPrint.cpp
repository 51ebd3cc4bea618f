#include "DiskPrint.h"

#include "Geometry.h"
#include "Random.h"
#include "unit1/DiskCells.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTransform>
#include <cmath>
#include <iterator>

namespace picturegen {

namespace {

// The whole figure stands a little askew on the page, as a plate seldom sits square.
constexpr double kTiltDegrees = -0.35;

// The letters and numbers come from the table the program reads too, so that what it says lines
// up is what is printed.
static_assert(disk_cells::kCount == kCells, "the cell table and the figure's cells differ");

constexpr double kPi = 3.14159265358979323846;

QTransform printFrame() {
    QTransform t;
    t.translate(kPrintCentre.x, kPrintCentre.y);
    t.rotate(kTiltDegrees);
    return t;
}

QPainterPath wobblyCircle(double radius, std::uint32_t seed) {
    // The printing plate's circles are not quite true; a tenth of a pixel of waviness is enough
    // to take away the look of a compass-drawn vector line.
    QPainterPath path;
    constexpr int kPoints = 1440;
    for (int i = 0; i <= kPoints; ++i) {
        const double phi = 2.0 * kPi * i / kPoints;
        const double r = radius + 0.12 * valueNoise(std::cos(phi) * 6.0 + 10.0,
                                                    std::sin(phi) * 6.0 + 10.0, seed);
        const QPointF p(r * std::sin(phi), -r * std::cos(phi));
        if (i == 0) {
            path.moveTo(p);
        } else {
            path.lineTo(p);
        }
    }
    path.closeSubpath();
    return path;
}

QPainterPath strokeOf(const QPainterPath& path, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

struct RingStyle {
    double baseline;
    double capTop;
    const std::array<disk_cells::Cell, disk_cells::kCount>& cells;
};

// Sets one ring's letters and numbers. Each cell's letter and number are set as one straight
// group, centred on the cell and reading outward, as a compositor would set a short line of type
// and lock it into the curved forme; every sort sits a little differently.
void setRing(QPainter& painter, const Typefaces& faces, const RingStyle& style, Rng& rng) {
    const QRawFont probe = faces.roman(100.0);
    const double letterSize = (style.capTop - style.baseline) / capHeightRatio(probe);
    const QRawFont letters = faces.roman(letterSize);
    const QRawFont figures = faces.roman(letterSize * 0.74);
    const double gap = letterSize * 0.10;

    for (int cell = 0; cell < kCells; ++cell) {
        const disk_cells::Cell& printed = style.cells[static_cast<std::size_t>(cell)];
        const QPainterPath letter = textOutline(letters, QString(QChar(printed.letter)));
        const QPainterPath number = textOutline(figures, QString::number(printed.number));
        const QRectF lb = letter.boundingRect();
        const QRectF nb = number.boundingRect();
        const double total = lb.width() + gap + nb.width();
        const double letterCentre = -total / 2.0 + lb.width() / 2.0;
        const double numberCentre = total / 2.0 - nb.width() / 2.0;

        const double angle = cell * kCellDegrees + rng.uniform(-0.25, 0.25);
        const double lift = rng.uniform(-0.2, 0.2);
        QTransform cellFrame = printFrame();
        cellFrame.rotate(angle);

        QTransform lt = cellFrame;
        lt.translate(letterCentre, -(style.baseline + lift));
        lt.rotate(rng.uniform(-0.6, 0.6));
        lt.translate(-lb.center().x(), 0.0);
        painter.drawPath(lt.map(letter));

        QTransform nt = cellFrame;
        nt.translate(numberCentre, -(style.baseline + lift + rng.uniform(-0.15, 0.15)));
        nt.rotate(rng.uniform(-0.8, 0.8));
        nt.translate(-nb.center().x(), 0.0);
        painter.drawPath(nt.map(number));
    }
}

void drawFigure(QPainter& painter, const Typefaces& faces) {
    Rng rng(0x5eed0001U);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);

    const QTransform frame = printFrame();
    const double radii[] = {kInnerEdgeRadius, kMiddleLineRadius, kOuterEdgeRadius};
    for (int i = 0; i < 3; ++i) {
        painter.drawPath(frame.map(strokeOf(wobblyCircle(radii[i], 77U + i), kCircleLineWidth)));
    }

    // One rule per cell boundary runs through both rings, so the cells of the two rings are in
    // line; it stops in the middle of the circle lines it meets.
    for (int n = 0; n < kCells; ++n) {
        const double a = (n + 0.5) * kCellDegrees * kPi / 180.0;
        QPainterPath rule;
        rule.moveTo(kInnerEdgeRadius * std::sin(a), -kInnerEdgeRadius * std::cos(a));
        rule.lineTo(kOuterEdgeRadius * std::sin(a), -kOuterEdgeRadius * std::cos(a));
        painter.drawPath(frame.map(strokeOf(rule, kCellLineWidth)));
    }

    setRing(painter, faces, {kInnerLetterBase, kInnerLetterTop, disk_cells::kInner}, rng);
    setRing(painter, faces, {kOuterLetterBase, kOuterLetterTop, disk_cells::kOuter}, rng);

    // The caption of the figure, in the plain centre field.
    const QRawFont titleFace = faces.roman(15.5);
    const QRawFont dateFace = faces.italic(14.0);
    double titleWidth = 0.0;
    double dateWidth = 0.0;
    const QPainterPath title =
        textOutline(titleFace, QStringLiteral("TABVLA ARCANA"), 1.6, &titleWidth);
    const QPainterPath date =
        textOutline(dateFace, QStringLiteral("Anno M.DC.LXXXIV."), 0.3, &dateWidth);
    QTransform tt = frame;
    tt.translate(-titleWidth / 2.0, -4.0);
    painter.drawPath(tt.map(title));
    QTransform dt = frame;
    dt.translate(-dateWidth / 2.0, 18.5);
    painter.drawPath(dt.map(date));

    // A short rule between the two lines, as the plate's engraver might have cut it.
    QPainterPath rule;
    rule.moveTo(-14.0, 2.5);
    rule.lineTo(14.0, 2.5);
    painter.drawPath(frame.map(strokeOf(rule, 0.9)));

    // The plate number in the page's upper corner, outside the figure.
    const QRawFont plateFace = faces.italic(13.0);
    double plateWidth = 0.0;
    const QPainterPath plate =
        textOutline(plateFace, QStringLiteral("Tab. III."), 0.2, &plateWidth);
    painter.drawPath(plate.translated(458.0 - plateWidth, 25.0));
}

// The text printed on the other side of the leaf, set as an ordinary page of prose.
const char* const kVersoText[] = {
    "DE ROTA ARCANA, QVA LITTERAE PERMVTANTVR.",
    "Qui literas suas ab alienis oculis tutas esse cupit, huic rotae",
    "fidat, quae duobus orbibus constat, quorum interior circa",
    "clavum suum vertitur. Posita interioris orbis littera A sub",
    "quavis exterioris littera, reliquae omnes ordine sequuntur,",
    "atque ita scriptor, singulas epistolae literas in exteriore",
    "orbe quaerens, earum loco eas scribit quae sub ipsis stant",
    "in interiore. Qui vero epistolam accipit, eundem orbium",
    "situm teneat oportet, quem scriptor ante constituit: tum",
    "literas in interiore orbe quaerens, eas quae supra stant",
    "legit, et sententiam integram recipit. Numeri autem, qui",
    "singulis literis adscripti sunt, ad signa et voces breviores",
    "pertinent, de quibus in sequenti capite dicetur. Hoc autem",
    "monendum est, ut orbis situs saepius mutetur, neque idem",
    "in pluribus epistolis servetur; nam ita fit ut ne is quidem",
    "qui rotam ipsam habeat, scripturam facile interpretetur,",
    "nisi situm quoque cognoverit. Quod si quis diligentius",
    "agere velit, singulis verbis orbem convertat, et signum",
    "mutationis per literam aliquam convenientem indicet. Haec",
    "de rota dixisse sufficiat; nunc ad ipsas tabulas accedamus,",
    "quae ad eandem rationem accommodatae sunt, et quarum usus",
    "eo facilior est, quo minus instrumenti requirit. In his",
    "enim tota res ordine literarum continetur, quas qui semel",
    "memoriae mandaverit, sine ulla rota scribere poterit.",
    "Verum de his plura in capite sequenti.",
    "142",
};

Plane drawShowThrough(const Typefaces& faces) {
    QImage image(kScanWidth, kScanHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The verso is seen from behind, so its lines run mirrored.
    QTransform mirror;
    mirror.translate(kScanWidth, 0.0);
    mirror.scale(-1.0, 1.0);
    const QRawFont body = faces.roman(12.5);
    const QRawFont headingFace = faces.roman(11.0);
    constexpr int kLines = static_cast<int>(std::size(kVersoText));
    double y = 30.0;
    for (int i = 0; i < kLines; ++i) {
        // The first line is the chapter heading and the last the page number, both centred.
        const bool heading = i == 0;
        const bool centred = heading || i == kLines - 1;
        double width = 0.0;
        const QPainterPath text =
            textOutline(heading ? headingFace : body, QString::fromLatin1(kVersoText[i]),
                        heading ? 1.2 : 0.0, &width);
        const double x = centred ? (kScanWidth - width) / 2.0 + 6.0 : 44.0;
        painter.drawPath(mirror.map(text.translated(x, y)));
        y += heading ? 19.0 : 15.2;
    }
    painter.end();

    Plane plane(kScanWidth, kScanHeight);
    for (int j = 0; j < kScanHeight; ++j) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(j));
        for (int i = 0; i < kScanWidth; ++i) {
            plane.at(i, j) = static_cast<float>(qRed(row[i])) / 255.0f;
        }
    }
    // Seen through the paper the letters are soft and their edges lost.
    gaussianBlur(plane, 1.1);
    return plane;
}

}  // namespace

PrintLayers drawPrint(const Typefaces& faces) {
    const int w = kScanWidth * kSupersample;
    const int h = kScanHeight * kSupersample;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kSupersample, kSupersample);
        drawFigure(painter, faces);
    }

    PrintLayers layers;
    layers.ink = Plane(w, h);
    for (int j = 0; j < h; ++j) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(j));
        for (int i = 0; i < w; ++i) {
            layers.ink.at(i, j) = static_cast<float>(qRed(row[i])) / 255.0f;
        }
    }
    layers.showThrough = drawShowThrough(faces);
    return layers;
}

}  // namespace picturegen
