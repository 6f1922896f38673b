// QR codes on labels: what a label's code says, its module matrix, and drawing it as filled
// rectangles on any canvas, so that the screen, the printer and a PDF show the same code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/canvas.h"

namespace trimora {

// The dark and light modules of one code, row by row, without the quiet zone.
struct QrMatrix {
    int width = 0;
    std::vector<uint8_t> dark;  // width * width entries, 1 for a dark module
    bool Dark(int x, int y) const {
        return dark[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)] != 0;
    }
};

// The bytes as a QR code (medium error correction, the smallest version that holds them);
// nullopt for an empty or too long text.
std::optional<QrMatrix> EncodeQr(std::string_view bytes);

// Light modules kept around the code inside its square, so that a reader finds its edges.
inline constexpr int kQrQuietModules = 2;

// Draws the code, its quiet zone included, as large as whole dots per module allow inside
// the square of width x height dots at (x, y) (one length, unequal only where a device's
// dots are not square), centred there. False when a module would be smaller than one dot
// (nothing is drawn).
bool DrawQr(Canvas& canvas, const QrMatrix& matrix, int x, int y, int width, int height);

// What the code of each label class says. Every line is "Key: value", the keys fixed
// whatever the language, so that scanners and scripts read them alike.
struct PartQrFields {
    std::string project;
    int32_t row = 0;
    int32_t piece = 0;  // 1-based copy of the row
    int32_t pieces = 0;
    std::string size;      // length x width as the table shows them
    std::string material;  // left out while empty
};
std::string PartQrText(const PartQrFields& fields);
std::string SheetQrText(const std::string& project, int32_t sheet);
// An offcut's code is its store code alone, ready to be typed into the store commands.
std::string OffcutQrText(const std::string& storeCode);

}  // namespace trimora
