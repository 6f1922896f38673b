/*
 * Paints print pages into images for a preview. The portrait printable area is converted from
 * millimetres to pixels at dpi, and each page takes the orientation current when it starts. A
 * finished page is scaled to the preview width and kept. BeginDoc opens the first page, NewPage
 * closes one page and opens the next, and EndDoc closes the last one.
 */
#include "paint/image_pages.h"

#include <cmath>

namespace trimora {

// Millimetres to pixels: 200 mm at 300 dpi is 200*300/25.4, about 2362.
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
    // While a page is open, the new orientation waits for the next StartPage, so the open page
    // keeps its size.
    if (!painter_.isActive()) pageOrientation_ = orientation;
}

void ImagePagesTarget::StartPage() {
    pageOrientation_ = orientation_;
    page_ = QImage(PageWidth(), PageHeight(), QImage::Format_RGB32);
    // An image too large to allocate leaves the painter inactive, so BeginDoc returns false.
    if (page_.isNull()) return;
    const int dotsPerMetre = static_cast<int>(std::lround(dpi_ / 0.0254));
    page_.setDotsPerMeterX(dotsPerMetre);
    page_.setDotsPerMeterY(dotsPerMetre);
    page_.fill(Qt::white);
    painter_.begin(&page_);
    canvas_.Begin(painter_);
}

void ImagePagesTarget::FinishPage() {
    canvas_.End();
    painter_.end();
    // Every page at the same scale: a landscape page is shown wider than a portrait one.
    const int width = shownWidth_ * PageWidth() / std::max(1, portrait_.width());
    pages_.push_back(page_.scaledToWidth(std::max(width, 1), Qt::SmoothTransformation));
    page_ = QImage();
}

}  // namespace trimora
