/*
 * Adapts a QPrinter to the core's PrintTarget so that the core's PrintArchiveList can lay out and
 * print the archive lines. PrintArchiveOnPrinter builds a PrinterTarget on the stack for a single
 * call. BeginDoc opens a QPainter on the printer and wraps it in a QtCanvas, every drawing call
 * forwards to that canvas, and EndDoc or Abort drops the canvas before ending the painter. Page
 * size and resolution come from the printer's page layout, so the core measures in printer pixels.
 */
#include "ui/archive_printer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <memory>

#include "output/archive.h"
#include "ui/qt_canvas.h"

namespace trimora {

namespace {

// The core's print target over one QPrinter document, painted through QtCanvas.
class PrinterTarget final : public PrintTarget {
public:
    explicit PrinterTarget(QPrinter& printer) : printer_(printer) {}

    // If painter_.begin fails, canvas_ stays empty. Every drawing call below then does nothing,
    // and TextWidth and TextHeight return 0.
    bool BeginDoc(const std::string& title) override {
        printer_.setDocName(QString::fromStdString(title));
        if (!painter_.begin(&printer_)) return false;
        canvas_ = std::make_unique<QtCanvas>(painter_);
        return true;
    }
    void NewPage() override { printer_.newPage(); }
    // The canvas is built over painter_, so it is released before the painter ends. The isActive
    // check means a call after a failed BeginDoc, or a second call, leaves the painter alone.
    void EndDoc() override {
        canvas_.reset();
        if (painter_.isActive()) painter_.end();
    }
    void Abort() override {
        printer_.abort();
        EndDoc();
    }

    // Sizes are the printable area in device pixels at the printer's resolution, the same
    // resolution DpiX and DpiY report.
    int PageWidth() const override { return PaintRect().width(); }
    int PageHeight() const override { return PaintRect().height(); }
    int DpiX() const override { return printer_.resolution(); }
    int DpiY() const override { return printer_.resolution(); }
    int OffsetX() const override { return 0; }
    int OffsetY() const override { return 0; }
    Orientation GetOrientation() const override {
        return printer_.pageLayout().orientation() == QPageLayout::Landscape
                   ? Orientation::Landscape
                   : Orientation::Portrait;
    }
    void SetOrientation(Orientation orientation) override {
        printer_.setPageOrientation(orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
    }

    void SetFont(const Font& font) override {
        if (canvas_) canvas_->SetFont(font);
    }
    void SetPen(const Pen& pen) override {
        if (canvas_) canvas_->SetPen(pen);
    }
    void SetTextColor(Color color) override {
        if (canvas_) canvas_->SetTextColor(color);
    }
    int TextWidth(const std::string& text) override {
        return canvas_ ? canvas_->TextWidth(text) : 0;
    }
    int TextHeight(const std::string& text) override {
        return canvas_ ? canvas_->TextHeight(text) : 0;
    }
    void TextOut(int x, int y, const std::string& text, int angleTenths) override {
        if (canvas_) canvas_->TextOut(x, y, text, angleTenths);
    }
    void MoveTo(int x, int y) override {
        if (canvas_) canvas_->MoveTo(x, y);
    }
    void LineTo(int x, int y) override {
        if (canvas_) canvas_->LineTo(x, y);
    }
    void FillRect(int x1, int y1, int x2, int y2, Color color) override {
        if (canvas_) canvas_->FillRect(x1, y1, x2, y2, color);
    }
    void FrameRect(int x1, int y1, int x2, int y2) override {
        if (canvas_) canvas_->FrameRect(x1, y1, x2, y2);
    }

private:
    // For example, at 600 dpi a printable width of 7.5 inches gives 4500 pixels.
    QRect PaintRect() const { return printer_.pageLayout().paintRectPixels(printer_.resolution()); }

    QPrinter& printer_;
    QPainter painter_;
    std::unique_ptr<QtCanvas> canvas_;
};

}  // namespace

// The target lives only for this call, and the title reaches the core as a UTF-8 std::string.
bool PrintArchiveOnPrinter(QPrinter& printer, const std::vector<std::string>& lines,
                           const QString& title) {
    PrinterTarget target(printer);
    return PrintArchiveList(target, lines, title.toStdString());
}

}  // namespace trimora
