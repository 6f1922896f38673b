// The one drawer of a layout: the trim strips, the parts with their cut sizes, marks and
// initials, the hatched offcuts with their sizes, and the board's edge, drawn through a canvas.
// Where the sheet lands is a SheetMapping, how it looks a LayoutStyle, and what goes over it
// (the saw cuts) a LayoutOverlay. The diagram on screen and the printed diagrams both draw
// through it; they differ only in the mapping, the style and the overlay they pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/length_units.h"
#include "core/project.h"

namespace trimora {

// A rectangle in device pixels; right and bottom exclusive, as the frames are drawn.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Where a sheet coordinate c (Tenths) lies on the canvas. On a surface (the screen) the scale
// is given as Tenths per pixel in single precision and c lies at c / scale; on a page it is
// given as pixels per Tenth and c lies at origin + c x scale. Either way the pixel is the
// position truncated towards zero.
class SheetMapping {
public:
    // The sheet's origin at the surface's top-left corner; the pieces are kept on the surface.
    static SheetMapping OnSurface(float tenthsPerPixel, int surfaceWidth, int surfaceHeight);
    static SheetMapping OnPage(int originX, int originY, double pixelsPerTenth);

    // Nothing is drawn without a scale (a sheet or a surface without size).
    bool Drawable() const { return scale_ > 0; }

    // The position of a coordinate, before truncation.
    double X(double c) const;
    double Y(double c) const;

    // A position computed from X or Y: truncated, and kept in a range that cannot overflow
    // whatever a damaged record holds. Texts and cut lines are placed with it.
    static int Pixel(double position);

    // The rectangle of a piece, its corners truncated and kept on the surface.
    PixelRect Rect(double x1, double y1, double x2, double y2) const;

    // The board's edge: one pixel beyond the far edges of the pieces (within the surface), so
    // that it is a line of its own next to the frames of the pieces that reach it.
    PixelRect Edge(Tenths length, Tenths width) const;

private:
    int Corner(double position, int extent) const;

    bool surface_ = false;  // the scale is in Tenths per pixel and the pieces stay on it
    double originX_ = 0, originY_ = 0;
    double scale_ = 0;
    int width_ = 0, height_ = 0;  // of the surface
};

// Where a part's initials stand.
enum class InitialsPlace {
    Centre,       // top-left corner at the part's middle
    BottomRight,  // two insets left of the right edge and one above the bottom, moved in
                  // where the text would cross the frame
};

// What the screen and the paper differ in.
struct LayoutStyle {
    std::string fontFace = "Arial";
    int partFontSize = 8;      // points
    int offcutFontSize = 8;    // points
    int hatchSpacing = 30;     // pixels between the dotted lines of an offcut
    Tenths sizedOffcut = 100;  // offcuts whose smaller side is longer carry their sizes
    Tenths kerf = 40;          // taken off the sizes shown for the offcuts
    LengthUnit unit = 0;
    // An offcut's length stands this many pixels left of its middle, 4 below its top edge;
    // its width this many right of its left edge, half-way down.
    int offcutLengthShift = 10;
    int offcutWidthInset = 4;
    InitialsPlace initials = InitialsPlace::Centre;
    double initialsInset = 0;  // pixels, for InitialsPlace::BottomRight
};

// Something drawn with a layout once its pieces are, knowing where the sheet lies and keeping
// clear of the texts drawn (texts holds their boxes; what the overlay writes is added).
class LayoutOverlay {
public:
    virtual ~LayoutOverlay() = default;
    // Drawn after the board's edge, or before it so that the edge stays a clean line.
    virtual bool OverEdge() const = 0;
    virtual void Draw(Canvas& canvas, const SheetMapping& mapping,
                      std::vector<PixelRect>& texts) = 0;
};

// Draws the pieces of sheet `sheet` (1-based, as the result's records number them) and the
// overlay, if any. Returns the boxes of the texts drawn. Nothing is drawn when the sheet names
// no sheet instance or the mapping has no scale.
std::vector<PixelRect> DrawLayout(Canvas& canvas, const Project& project, int32_t sheet,
                                  const SheetMapping& mapping, const LayoutStyle& style,
                                  LayoutOverlay* overlay = nullptr);

}  // namespace trimora
