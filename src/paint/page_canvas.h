// The canvas of a print target: it paints on the page being printed and, while no document
// is open, draws nothing and measures every text as 0.
#pragma once

#include <QPainter>
#include <memory>

#include "core/canvas.h"
#include "paint/qt_canvas.h"

namespace trimora {

class PageCanvas final : public Canvas {
public:
    // keepState: the font, pen and text colour last set carry over to every page begun later;
    // otherwise each page starts with a fresh canvas's defaults.
    explicit PageCanvas(bool keepState) : keepState_(keepState) {}

    // Paints through the active painter until End.
    void Begin(QPainter& painter);
    void End() { canvas_.reset(); }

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
    bool keepState_;
    std::unique_ptr<QtCanvas> canvas_;
    Font font_;
    Pen pen_;
    Color textColor_ = kBlack;
};

}  // namespace trimora
