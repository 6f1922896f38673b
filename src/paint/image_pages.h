// Printed pages painted into images, for the print preview: each page in its own
// orientation (a portrait cover before landscape diagrams), at the printer's resolution up to
// a limit, and kept scaled down to the width the preview shows.
#pragma once

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <vector>

#include "core/canvas.h"
#include "paint/page_canvas.h"

namespace trimora {

class ImagePagesTarget : public PrintTarget {
public:
    // printableMm: the printable area of a portrait page in millimetres.
    ImagePagesTarget(QSizeF printableMm, int dpi, int shownWidth);
    ~ImagePagesTarget() override;

    const std::vector<QImage>& Pages() const { return pages_; }

    bool BeginDoc(const std::string& title) override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override { EndDoc(); }

    int PageWidth() const override;
    int PageHeight() const override;
    int DpiX() const override { return dpi_; }
    int DpiY() const override { return dpi_; }
    int OffsetX() const override { return 0; }
    int OffsetY() const override { return 0; }
    Orientation GetOrientation() const override { return orientation_; }
    void SetOrientation(Orientation orientation) override;

    // Font, pen and text colour carry over from page to page.
    Canvas& Page() override { return canvas_; }

private:
    void StartPage();
    void FinishPage();

    QSize portrait_;
    int dpi_;
    int shownWidth_;
    Orientation orientation_ = Orientation::Portrait;
    Orientation pageOrientation_ = Orientation::Portrait;
    QImage page_;
    QPainter painter_;
    PageCanvas canvas_{true};
    std::vector<QImage> pages_;
};

}  // namespace trimora
