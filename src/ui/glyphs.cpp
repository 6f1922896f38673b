/*
 * Draws small pictures in code and builds the tool-bar icons. ToolBarIcon takes the desktop
 * theme's icon when there is one, else the bundled resource picture, renders it at four sizes and
 * pairs each normal pixmap with a greyed one from DisabledLook for the disabled state. The grain
 * and times pictures are painted on transparent square pixmaps of the caller's size, with every
 * coordinate scaled from that size.
 */
#include "ui/glyphs.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

// The icons live in the static UI library; nothing refers to them by symbol, so they are
// pulled in by name.
static void InitIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace trimora {

QPixmap DisabledLook(const QPixmap& pixmap) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // Grey of the same lightness, pushed towards white, at a third of its opacity.
            const int grey = 128 + qGray(c) / 2;
            // qGray's range 0..255 maps to 128..255; an opaque black pixel becomes grey 128 at
            // alpha 255 * 35 / 100 = 89.
            line[x] = qRgba(grey, grey, grey, qAlpha(c) * 35 / 100);
        }
    }
    return QPixmap::fromImage(image);
}

QIcon ToolBarIcon(const QString& themeName) {
    // The static's initialiser registers the resource library on the first call only; later calls
    // skip it.
    static const bool loaded = (InitIconResources(), true);
    Q_UNUSED(loaded);
    const QIcon source = QIcon::hasThemeIcon(themeName)
                             ? QIcon::fromTheme(themeName)
                             : QIcon(QStringLiteral(":/icons/%1.png").arg(themeName));
    QIcon icon;
    for (const int size : {16, 20, 24, 32}) {
        const QPixmap normal = source.pixmap(size, size);
        // A null pixmap, when neither the theme nor the resources have the name, adds nothing, so
        // the result may be an empty icon.
        if (normal.isNull()) continue;
        icon.addPixmap(normal, QIcon::Normal);
        icon.addPixmap(DisabledLook(normal), QIcon::Disabled);
    }
    return icon;
}

QPixmap GrainPixmap(bool keep, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    if (keep) {
        // Three wavy grain lines along the part's length.
        p.setPen(QPen(QColor(139, 90, 43), s / 10.0));
        for (int i = 1; i <= 3; ++i) {
            const qreal y = s * i / 4.0;
            QPainterPath path(QPointF(s * 0.1, y));
            path.cubicTo(QPointF(s * 0.35, y - s * 0.1), QPointF(s * 0.65, y + s * 0.1),
                         QPointF(s * 0.9, y));
            p.drawPath(path);
        }
    } else {
        // An open circle with an arrow head: the part may be turned.
        p.setPen(QPen(QColor(30, 90, 170), s / 9.0));
        const QRectF r(s * 0.18, s * 0.18, s * 0.64, s * 0.64);
        // Qt angles are in sixteenths of a degree: the arc starts at the top and sweeps 270
        // degrees counter-clockwise, leaving the top-right quarter open where the arrow head sits.
        p.drawArc(r, 90 * 16, 270 * 16);
        const QPointF tip(s * 0.5, s * 0.18);
        QPainterPath head;
        head.moveTo(tip + QPointF(s * 0.2, 0));
        head.lineTo(tip + QPointF(-s * 0.05, -s * 0.16));
        head.lineTo(tip + QPointF(-s * 0.05, s * 0.16));
        head.closeSubpath();
        p.fillPath(head, QColor(30, 90, 170));
    }
    return pixmap;
}

QIcon GrainIcon(bool keep) {
    QIcon icon;
    icon.addPixmap(GrainPixmap(keep, 16));
    icon.addPixmap(GrainPixmap(keep, 24));
    return icon;
}

QPixmap TimesPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1.5));
    // A 20% margin on each side: at size 10 both strokes run between 2 and 8.
    const qreal m = size * 0.2;
    p.drawLine(QPointF(m, m), QPointF(size - m, size - m));
    p.drawLine(QPointF(size - m, m), QPointF(m, size - m));
    return pixmap;
}

}  // namespace trimora
