/*
 * Implements the core Canvas on a QPainter held by reference. Font, pen and text colour are kept
 * in the canvas, and each drawing call applies the ones it needs to the painter itself. TextOut
 * saves and restores the painter, so its translation and rotation do not affect later calls.
 * MoveTo stores a current position, and LineTo draws from it and then moves it to the line's end.
 */
#include "paint/qt_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace trimora {

namespace {

QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

QColor ToQColor(Color color) {
    return QColor(color.r, color.g, color.b);
}

QtCanvas::QtCanvas(QPainter& painter)
    : painter_(painter), penColor_(Qt::black), textColor_(Qt::black) {
    // Starts from the painter's own font so properties other than family, size and bold follow the
    // device; SetFont(Font{}) then applies the core's default face, size and weight.
    font_ = painter_.font();
    SetFont(Font{});
}

void QtCanvas::SetFont(const Font& font) {
    font_.setFamily(ToQString(font.face));
    // A zero or negative size from the caller is raised to one point.
    font_.setPointSize(std::max(1, font.size));
    font_.setBold(font.bold);
    painter_.setFont(font_);
}

void QtCanvas::SetPen(const Pen& pen) {
    penColor_ = ToQColor(pen.color);
    // The width is at least one unit whatever the pen asks for.
    penWidth_ = std::max(1, pen.width);
    penStyle_ = pen.style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine;
}

void QtCanvas::SetTextColor(Color color) {
    textColor_ = ToQColor(color);
}

int QtCanvas::TextWidth(const std::string& text) {
    // Metrics on the painter's device measure at that device's resolution, so a 300 dpi printer
    // page gives widths in its own pixels, not the screen's.
    return QFontMetrics(font_, painter_.device()).horizontalAdvance(ToQString(text));
}

int QtCanvas::TextHeight(const std::string& text) {
    (void)text;
    // Only the font's line height counts: every string, even an empty one, reports the same
    // height.
    return QFontMetrics(font_, painter_.device()).height();
}

void QtCanvas::TextOut(int x, int y, const std::string& text, int angleTenths) {
    painter_.save();
    painter_.setFont(font_);
    painter_.setPen(textColor_);
    // Translating first makes the rotation turn about (x, y); angleTenths 900 turns the text by
    // -90 degrees for the painter, so it reads upwards.
    painter_.translate(x, y);
    // Counter-clockwise on screen is a negative angle for the painter, y growing downwards.
    if (angleTenths != 0) painter_.rotate(-angleTenths / 10.0);
    const QFontMetrics metrics(font_, painter_.device());
    // drawText takes the baseline; moving down by the ascent makes (x, y) the top-left corner of
    // the text.
    painter_.drawText(QPoint(0, metrics.ascent()), ToQString(text));
    painter_.restore();
}

void QtCanvas::MoveTo(int x, int y) {
    position_ = QPoint(x, y);
}

void QtCanvas::LineTo(int x, int y) {
    const QPoint to(x, y);
    QPen pen(penColor_, penWidth_, penStyle_);
    // Flat caps end the line at its two points instead of running half the pen width past them.
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
    painter_.drawLine(position_, to);
    position_ = to;
}

void QtCanvas::FillRect(int x1, int y1, int x2, int y2, Color color) {
    if (x2 <= x1 || y2 <= y1) return;
    // A QRect built from two points includes both, so x2 - 1 and y2 - 1 make right and bottom
    // exclusive: (0, 0, 10, 5) fills 10 by 5 pixels.
    painter_.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), ToQColor(color));
}

void QtCanvas::FrameRect(int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1) return;
    QPen pen(penColor_, penWidth_, penStyle_);
    // Mitred joins keep the frame's corners square.
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    // Right and bottom edges exclusive: the frame runs along the last pixel inside.
    painter_.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

}  // namespace trimora
