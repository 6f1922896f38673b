#include "paint/image_pages.h"

#include <cmath>

namespace trimora {

ImagePagesTarget::ImagePagesTarget(QSizeF printableMm, int dpi, int shownWidth)
    : portrait_(static_cast<int>(std::lround(printableMm.width() * dpi / 25.4)),
                static_cast<int>(std::lround(printableMm.height() * dpi / 25.4))),
      dpi_(dpi),
      shownWidth_(shownWidth) {}

ImagePagesTarget::~ImagePagesTarget() {
    EndDoc();
}

bool ImagePagesTarget::BeginDoc(const std::string& title) {
    (void)title;
    if (painter_.isActive() || portrait_.isEmpty() || dpi_ <= 0) return false;
    StartPage();
    return painter_.isActive();
}

void ImagePagesTarget::NewPage() {
    if (!painter_.isActive()) return;
    FinishPage();
    StartPage();
}

void ImagePagesTarget::EndDoc() {
    if (painter_.isActive()) FinishPage();
}

int ImagePagesTarget::PageWidth() const {
    return pageOrientation_ == Orientation::Portrait ? portrait_.width() : portrait_.height();
}

int ImagePagesTarget::PageHeight() const {
    return pageOrientation_ == Orientation::Portrait ? portrait_.height() : portrait_.width();
}

void ImagePagesTarget::SetOrientation(Orientation orientation) {
    orientation_ = orientation;
    if (!painter_.isActive()) pageOrientation_ = orientation;
}

void ImagePagesTarget::StartPage() {
    pageOrientation_ = orientation_;
    page_ = QImage(PageWidth(), PageHeight(), QImage::Format_RGB32);
    if (page_.isNull()) return;
    const int dotsPerMetre = static_cast<int>(std::lround(dpi_ / 0.0254));
    page_.setDotsPerMeterX(dotsPerMetre);
    page_.setDotsPerMeterY(dotsPerMetre);
    page_.fill(Qt::white);
    painter_.begin(&page_);
    canvas_ = std::make_unique<QtCanvas>(painter_);
    canvas_->SetFont(font_);
    canvas_->SetPen(pen_);
    canvas_->SetTextColor(textColor_);
}

void ImagePagesTarget::FinishPage() {
    canvas_.reset();
    painter_.end();
    // Every page at the same scale: a landscape page is shown wider than a portrait one.
    const int width = shownWidth_ * PageWidth() / std::max(1, portrait_.width());
    pages_.push_back(page_.scaledToWidth(std::max(width, 1), Qt::SmoothTransformation));
    page_ = QImage();
}

void ImagePagesTarget::SetFont(const Font& font) {
    font_ = font;
    if (canvas_) canvas_->SetFont(font);
}

void ImagePagesTarget::SetPen(const Pen& pen) {
    pen_ = pen;
    if (canvas_) canvas_->SetPen(pen);
}

void ImagePagesTarget::SetTextColor(Color color) {
    textColor_ = color;
    if (canvas_) canvas_->SetTextColor(color);
}

int ImagePagesTarget::TextWidth(const std::string& text) {
    return canvas_ ? canvas_->TextWidth(text) : 0;
}

int ImagePagesTarget::TextHeight(const std::string& text) {
    return canvas_ ? canvas_->TextHeight(text) : 0;
}

void ImagePagesTarget::TextOut(int x, int y, const std::string& text, int angleTenths) {
    if (canvas_) canvas_->TextOut(x, y, text, angleTenths);
}

void ImagePagesTarget::MoveTo(int x, int y) {
    if (canvas_) canvas_->MoveTo(x, y);
}

void ImagePagesTarget::LineTo(int x, int y) {
    if (canvas_) canvas_->LineTo(x, y);
}

void ImagePagesTarget::FillRect(int x1, int y1, int x2, int y2, Color color) {
    if (canvas_) canvas_->FillRect(x1, y1, x2, y2, color);
}

void ImagePagesTarget::FrameRect(int x1, int y1, int x2, int y2) {
    if (canvas_) canvas_->FrameRect(x1, y1, x2, y2);
}

}  // namespace trimora
