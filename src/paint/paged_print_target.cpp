/*
 * Drives a QPagedPaintDevice through one QPainter: BeginDoc starts painting, NewPage asks the
 * device for a page, and EndDoc and Abort end it. An orientation set while painting is held as
 * pending and applied at the next NewPage or BeginDoc; one set while idle goes straight to the
 * device. Sizes, resolution and offsets come from the device and its page layout.
 */
#include "paint/paged_print_target.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

namespace trimora {

namespace {

QPageLayout::Orientation ToQt(Orientation orientation) {
    return orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

}  // namespace

PagedPrintTarget::PagedPrintTarget(QPagedPaintDevice& device) : device_(device) {}

PagedPrintTarget::~PagedPrintTarget() {
    canvas_.End();
    if (painter_.isActive()) painter_.end();
}

bool PagedPrintTarget::BeginDoc(const std::string& title) {
    (void)title;
    // An unavailable device or a document that is already open refuses a second start.
    if (unavailable_ || painter_.isActive()) return false;
    if (pendingOrientation_) {
        device_.setPageOrientation(ToQt(pending_));
        pendingOrientation_ = false;
    }
    // If the painter cannot begin, no canvas is made and the caller gets false.
    if (!painter_.begin(&device_)) return false;
    canvas_.Begin(painter_);
    return true;
}

void PagedPrintTarget::NewPage() {
    if (!painter_.isActive()) return;
    // The device takes a new layout for the page that follows.
    if (pendingOrientation_) {
        device_.setPageOrientation(ToQt(pending_));
        pendingOrientation_ = false;
    }
    device_.newPage();
}

void PagedPrintTarget::EndDoc() {
    canvas_.End();
    if (painter_.isActive()) painter_.end();
}

void PagedPrintTarget::Abort() {
    if (painter_.isActive()) AbortDevice();
    EndDoc();
}

int PagedPrintTarget::PageWidth() const {
    return device_.width();
}

int PagedPrintTarget::PageHeight() const {
    return device_.height();
}

int PagedPrintTarget::DpiX() const {
    return device_.logicalDpiX();
}

int PagedPrintTarget::DpiY() const {
    return device_.logicalDpiY();
}

int PagedPrintTarget::OffsetX() const {
    // The left edge of the paint rectangle in device pixels, which is the margin; 5 mm at 300 dpi
    // gives about 59.
    const QPageLayout layout = device_.pageLayout();
    return static_cast<int>(layout.paintRectPixels(device_.logicalDpiX()).left());
}

int PagedPrintTarget::OffsetY() const {
    const QPageLayout layout = device_.pageLayout();
    return static_cast<int>(layout.paintRectPixels(device_.logicalDpiY()).top());
}

Orientation PagedPrintTarget::GetOrientation() const {
    // A pending orientation is reported before it reaches the device, so callers see what the next
    // page will use.
    if (pendingOrientation_) return pending_;
    return device_.pageLayout().orientation() == QPageLayout::Landscape ? Orientation::Landscape
                                                                        : Orientation::Portrait;
}

void PagedPrintTarget::SetOrientation(Orientation orientation) {
    if (painter_.isActive()) {
        pending_ = orientation;
        pendingOrientation_ = true;
    } else {
        pendingOrientation_ = false;
        device_.setPageOrientation(ToQt(orientation));
    }
}

}  // namespace trimora
