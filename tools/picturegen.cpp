// Draws the Main page's two exercise pictures (a yoga wheel on a mat, a star leap) and writes
// them as JPEG files through libjpeg.
//
//   picturegen <output directory>
//
// writes <output directory>/yoga.jpg (546 x 258) and <output directory>/leap.jpg (260 x 250).

#include <QGuiApplication>
#include <QFile>
#include <QImage>
#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QtMath>

#include <cstdio>
#include <jpeglib.h>

namespace {

// A slightly paler tint of the page colour RGB(219, 226, 166), so the pictures sit quietly on it.
const QColor Backdrop(232, 237, 196);
const QColor Skin(226, 174, 138);
const QColor Hair(74, 48, 36);
const QColor Top(214, 78, 72);
const QColor Leggings(46, 58, 96);
const QColor Shoe(245, 245, 240);
const QColor Mat(64, 146, 160);

bool writeJpeg(const QImage &picture, const QString &fileName, int quality)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    FILE *out = std::fopen(QFile::encodeName(fileName).constData(), "wb");
    if (!out)
        return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(out) == 0;
}

// A soft shadow: a radial gradient squeezed into an ellipse.
void softShadow(QPainter &p, QPointF centre, qreal rx, qreal ry, int alpha)
{
    p.save();
    p.translate(centre);
    p.scale(1.0, ry / rx);
    QRadialGradient g(QPointF(0, 0), rx);
    g.setColorAt(0.0, QColor(40, 44, 20, alpha));
    g.setColorAt(0.6, QColor(40, 44, 20, alpha / 2));
    g.setColorAt(1.0, QColor(40, 44, 20, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), rx, rx);
    p.restore();
}

// Shading across a shape's axis: light from the upper left, shade on the far side.
QLinearGradient across(QPointF a, QPointF b, qreal radius, const QColor &base)
{
    const QLineF axis(a, b);
    QLineF normal = axis.normalVector().unitVector();
    const QPointF n = (normal.p2() - normal.p1()) * radius;
    const QPointF mid = (a + b) / 2;
    // Light falls on whichever side faces up and to the left.
    const bool flip = (n.x() + n.y()) > 0;
    QLinearGradient g(flip ? mid + n : mid - n, flip ? mid - n : mid + n);
    g.setColorAt(0.0, base.lighter(128));
    g.setColorAt(0.45, base);
    g.setColorAt(1.0, base.darker(135));
    return g;
}

// A limb: a capsule tapering from radius ra at a to rb at b, shaded across its axis.
void limb(QPainter &p, QPointF a, QPointF b, qreal ra, qreal rb, const QColor &color)
{
    const QLineF axis(a, b);
    const QLineF unit = axis.normalVector().unitVector();
    const QPointF n = unit.p2() - unit.p1();
    QPainterPath body;
    body.addPolygon(QPolygonF{a + n * ra, b + n * rb, b - n * rb, a - n * ra, a + n * ra});
    QPainterPath ends;
    ends.addEllipse(a, ra, ra);
    ends.addEllipse(b, rb, rb);
    p.setPen(Qt::NoPen);
    p.setBrush(across(a, b, qMax(ra, rb), color));
    p.drawPath(body.united(ends));
}

// A thick curved band (a torso seen from the side), shaded across the line from start to end.
void band(QPainter &p, const QPainterPath &spine, qreal width, const QColor &color)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    p.setPen(Qt::NoPen);
    p.setBrush(across(spine.pointAtPercent(0), spine.pointAtPercent(1), width / 2, color));
    p.drawPath(stroker.createStroke(spine));
}

void head(QPainter &p, QPointF centre, qreal radius)
{
    QRadialGradient g(centre + QPointF(-radius * 0.35, -radius * 0.35), radius * 1.3);
    g.setColorAt(0.0, Skin.lighter(115));
    g.setColorAt(1.0, Skin.darker(125));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius * 0.9, radius);
}

void backdrop(QPainter &p, QSize size)
{
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0.0, Backdrop.lighter(103));
    g.setColorAt(1.0, Backdrop.darker(104));
    p.fillRect(QRect(QPoint(0, 0), size), g);
}

// The mat seen a little from above: a thin slab with its top face and a darker front edge.
void mat(QPainter &p, qreal left, qreal right, qreal top, qreal depth)
{
    softShadow(p, QPointF((left + right) / 2, top + depth + 6), (right - left) / 2 + 12, 9, 90);
    const QPolygonF face{QPointF(left + 14, top), QPointF(right - 14, top), QPointF(right, top + depth),
                         QPointF(left, top + depth)};
    QLinearGradient g(0, top, 0, top + depth);
    g.setColorAt(0.0, Mat.lighter(112));
    g.setColorAt(1.0, Mat);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPolygon(face);
    p.setBrush(Mat.darker(140));
    p.drawRect(QRectF(left, top + depth, right - left, 5));
}

// A woman holding the wheel (upward bow): hands and feet on the mat, hips highest,
// the head hanging between the arms. Seen from her left side.
QImage drawYoga()
{
    const QSize size(546, 258);
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    backdrop(p, size);
    mat(p, 60, 490, 198, 22);
    softShadow(p, QPointF(292, 214), 120, 8, 110);

    const QPointF hip(298, 70), shoulder(204, 112);
    const QPointF farKnee(366, 104), farAnkle(380, 194), nearKnee(378, 100), nearAnkle(396, 199);
    const QPointF farElbow(208, 158), farWrist(214, 203), nearElbow(196, 160), nearWrist(192, 206);
    const QPointF headCentre(232, 160);

    // The far side first, a shade darker, so the near limbs overlap it.
    limb(p, shoulder, farElbow, 10, 8.5, Skin.darker(112));
    limb(p, farElbow, farWrist, 8.5, 6.5, Skin.darker(112));
    limb(p, farWrist, farWrist + QPointF(10, 3), 5.5, 5, Skin.darker(112));
    limb(p, hip, farKnee, 17, 11, Leggings.darker(115));
    limb(p, farKnee, farAnkle, 11, 7, Leggings.darker(115));
    limb(p, farAnkle + QPointF(-4, 3), farAnkle + QPointF(18, 8), 6, 5, Shoe.darker(115));

    // Ponytail falling to the mat, then the hanging head and the neck.
    QPainterPath tail(headCentre + QPointF(4, 10));
    tail.cubicTo(headCentre + QPointF(10, 24), headCentre + QPointF(0, 34), headCentre + QPointF(8, 40));
    QPainterPathStroker tailStroke;
    tailStroke.setWidth(9);
    tailStroke.setCapStyle(Qt::RoundCap);
    p.setBrush(Hair);
    p.drawPath(tailStroke.createStroke(tail));
    limb(p, shoulder + QPointF(10, 8), headCentre + QPointF(-2, -10), 8, 7, Skin);
    head(p, headCentre, 16);
    // Hair over the back of the upturned head, an ear and a closed eye.
    QPainterPath hair;
    hair.moveTo(headCentre + QPointF(-13, -6));
    hair.cubicTo(headCentre + QPointF(-14, 14), headCentre + QPointF(6, 20), headCentre + QPointF(15, 6));
    hair.cubicTo(headCentre + QPointF(8, 2), headCentre + QPointF(-2, 0), headCentre + QPointF(-13, -6));
    p.setBrush(Hair);
    p.drawPath(hair);
    p.setBrush(Skin.darker(118));
    p.drawEllipse(headCentre + QPointF(1, 0), 3.5, 4.5);
    p.setPen(QPen(Hair, 1.5));
    p.drawLine(headCentre + QPointF(-9, -8), headCentre + QPointF(-4, -7));
    p.setPen(Qt::NoPen);

    // Torso arching from the hips to the shoulders, belly up.
    QPainterPath spine(hip);
    spine.cubicTo(hip + QPointF(-30, -12), shoulder + QPointF(34, -24), shoulder);
    band(p, spine, 36, Top);
    // The waistband of the leggings over the hips.
    limb(p, hip + QPointF(-6, 0), hip + QPointF(8, 6), 19, 18, Leggings);

    // The near side.
    limb(p, hip + QPointF(6, 4), nearKnee, 17, 11, Leggings);
    limb(p, nearKnee, nearAnkle, 11, 7, Leggings);
    limb(p, nearAnkle + QPointF(-4, 3), nearAnkle + QPointF(18, 8), 6, 5, Shoe);
    limb(p, shoulder, nearElbow, 10, 8.5, Skin);
    limb(p, nearElbow, nearWrist, 8.5, 6.5, Skin);
    limb(p, nearWrist, nearWrist + QPointF(-11, 3), 5.5, 5, Skin);
    p.end();
    return img;
}

// A woman leaping in a star: arms spread high, legs spread wide, well clear of her shadow.
QImage drawLeap()
{
    const QSize size(260, 250);
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    backdrop(p, size);
    // A floor line and the shadow far below the feet show that she is in the air.
    p.fillRect(QRectF(0, 226, size.width(), size.height() - 226), Backdrop.darker(108));
    softShadow(p, QPointF(130, 236), 62, 7, 120);

    const qreal cx = 130;
    for (int side : {-1, 1}) {
        const QPointF shoulder(cx + side * 22, 82), elbow(cx + side * 50, 60), wrist(cx + side * 76, 34);
        limb(p, shoulder, elbow, 8.5, 7, Skin);
        limb(p, elbow, wrist, 7, 5.5, Skin);
        limb(p, wrist, wrist + QPointF(side * 9, -9), 5.5, 4.5, Skin);
        const QPointF hip(cx + side * 13, 148), knee(cx + side * 40, 180), ankle(cx + side * 62, 208);
        limb(p, hip, knee, 14, 10, Leggings);
        limb(p, knee, ankle, 10, 6.5, Leggings);
        limb(p, ankle, ankle + QPointF(side * 12, 5), 6.5, 5, Shoe);
    }

    // Torso: shoulders wider than the waist, hips a little wider again.
    QPainterPath torso;
    torso.moveTo(cx - 27, 80);
    torso.cubicTo(cx - 24, 104, cx - 17, 116, cx - 18, 132);
    torso.lineTo(cx + 18, 132);
    torso.cubicTo(cx + 17, 116, cx + 24, 104, cx + 27, 80);
    torso.cubicTo(cx + 14, 72, cx - 14, 72, cx - 27, 80);
    QLinearGradient shade(cx - 27, 0, cx + 27, 0);
    shade.setColorAt(0.0, Top.lighter(125));
    shade.setColorAt(0.5, Top);
    shade.setColorAt(1.0, Top.darker(130));
    p.setBrush(shade);
    p.drawPath(torso);
    QPainterPath shorts;
    shorts.moveTo(cx - 18, 130);
    shorts.lineTo(cx + 18, 130);
    shorts.cubicTo(cx + 24, 140, cx + 27, 150, cx + 24, 160);
    shorts.lineTo(cx, 152);
    shorts.lineTo(cx - 24, 160);
    shorts.cubicTo(cx - 27, 150, cx - 24, 140, cx - 18, 130);
    QLinearGradient legShade(cx - 27, 0, cx + 27, 0);
    legShade.setColorAt(0.0, Leggings.lighter(130));
    legShade.setColorAt(1.0, Leggings.darker(125));
    p.setBrush(legShade);
    p.drawPath(shorts);

    // Neck, head, hair gathered in a bun, a smile.
    limb(p, QPointF(cx, 64), QPointF(cx, 76), 7, 8, Skin);
    const QPointF headCentre(cx, 46);
    p.setBrush(Hair);
    p.drawEllipse(headCentre + QPointF(0, -19), 9, 8);
    head(p, headCentre, 17);
    QPainterPath hair;
    hair.moveTo(headCentre + QPointF(-16, 2));
    hair.cubicTo(headCentre + QPointF(-18, -22), headCentre + QPointF(18, -22), headCentre + QPointF(16, 2));
    hair.cubicTo(headCentre + QPointF(10, -10), headCentre + QPointF(-10, -10), headCentre + QPointF(-16, 2));
    p.setBrush(Hair);
    p.drawPath(hair);
    p.drawEllipse(headCentre + QPointF(-6, 1), 1.8, 2.2);
    p.drawEllipse(headCentre + QPointF(6, 1), 1.8, 2.2);
    p.setPen(QPen(Skin.darker(160), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(headCentre + QPointF(-6, 2), QSizeF(12, 9)), 200 * 16, 140 * 16);
    p.end();
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: picturegen <output directory>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const bool ok = writeJpeg(drawYoga(), dir + QStringLiteral("/yoga.jpg"), 90)
                    && writeJpeg(drawLeap(), dir + QStringLiteral("/leap.jpg"), 90);
    if (!ok)
        std::fprintf(stderr, "picturegen: cannot write to %s\n", argv[1]);
    return ok ? 0 : 1;
}
