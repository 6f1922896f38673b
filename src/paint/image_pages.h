// Printed pages painted into images, for the print preview: each page in its own
// orientation (a portrait cover before landscape diagrams), at the printer's resolution up to
// a limit, and kept scaled down to the width the preview shows.
#pragma once

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <memory>
#include <vector>

#include "core/canvas.h"
#include "paint/qt_canvas.h"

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

    void SetFont(const Font& font) override;
    void SetPen(const Pen& pen) override;
    void SetTextColor(Color color) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    void TextOut(int x, int y, const std::string& text, int angleTenths = 0) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void FillRect(int x1, int y1, int x2, int y2, Color color) override;
    void FrameRect(int x1, int y1, int x2, int y2) override;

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
    std::unique_ptr<QtCanvas> canvas_;
    Font font_;
    Pen pen_;
    Color textColor_ = kBlack;
    std::vector<QImage> pages_;
};

}  // namespace trimora
