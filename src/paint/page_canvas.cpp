/*
 * Forwards drawing to a QtCanvas built for the current page's painter and does nothing while no
 * page is open. The setters record the font, pen and text colour so that, with keepState, a canvas
 * built later gets them again.
 */
#include "paint/page_canvas.h"

namespace trimora {

void PageCanvas::Begin(QPainter& painter) {
    // Each page gets a new QtCanvas; with keepState false it keeps that canvas's defaults.
    canvas_ = std::make_unique<QtCanvas>(painter);
    if (!keepState_) return;
    canvas_->SetFont(font_);
    canvas_->SetPen(pen_);
    canvas_->SetTextColor(textColor_);
}

void PageCanvas::SetFont(const Font& font) {
    font_ = font;
    if (canvas_) canvas_->SetFont(font);
}

void PageCanvas::SetPen(const Pen& pen) {
    pen_ = pen;
    if (canvas_) canvas_->SetPen(pen);
}

void PageCanvas::SetTextColor(Color color) {
    textColor_ = color;
    if (canvas_) canvas_->SetTextColor(color);
}

// Without a page, measuring yields 0.
int PageCanvas::TextWidth(const std::string& text) {
    return canvas_ ? canvas_->TextWidth(text) : 0;
}

int PageCanvas::TextHeight(const std::string& text) {
    return canvas_ ? canvas_->TextHeight(text) : 0;
}

void PageCanvas::TextOut(int x, int y, const std::string& text, int angleTenths) {
    if (canvas_) canvas_->TextOut(x, y, text, angleTenths);
}

void PageCanvas::MoveTo(int x, int y) {
    if (canvas_) canvas_->MoveTo(x, y);
}

void PageCanvas::LineTo(int x, int y) {
    if (canvas_) canvas_->LineTo(x, y);
}

void PageCanvas::FillRect(int x1, int y1, int x2, int y2, Color color) {
    if (canvas_) canvas_->FillRect(x1, y1, x2, y2, color);
}

void PageCanvas::FrameRect(int x1, int y1, int x2, int y2) {
    if (canvas_) canvas_->FrameRect(x1, y1, x2, y2);
}

}  // namespace trimora
