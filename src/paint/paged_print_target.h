// The print target of a paged Qt device: a printer, or a PDF writer. Pages are painted with
// QtCanvas; an orientation chosen while a document is open applies from its next page on.
#pragma once

#include <QPainter>

#include "core/canvas.h"
#include "paint/page_canvas.h"

class QPagedPaintDevice;

namespace trimora {

class PagedPrintTarget : public PrintTarget {
public:
    explicit PagedPrintTarget(QPagedPaintDevice& device);
    ~PagedPrintTarget() override;

    // A target whose device could not be prepared (a file that cannot be created) refuses to
    // begin a document.
    void SetUnavailable() { unavailable_ = true; }
    bool Painting() const { return painter_.isActive(); }

    bool BeginDoc(const std::string& title) override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;

    int PageWidth() const override;
    int PageHeight() const override;
    int DpiX() const override;
    int DpiY() const override;
    int OffsetX() const override;
    int OffsetY() const override;
    Orientation GetOrientation() const override;
    void SetOrientation(Orientation orientation) override;

    // Each document starts in the default font, pen and colours.
    Canvas& Page() override { return canvas_; }

protected:
    // Called by Abort while a document is open, before the painter ends (a printer drops
    // its job here).
    virtual void AbortDevice() {}

private:
    QPagedPaintDevice& device_;
    QPainter painter_;
    PageCanvas canvas_{false};
    bool unavailable_ = false;
    bool pendingOrientation_ = false;
    Orientation pending_ = Orientation::Portrait;
};

}  // namespace trimora
