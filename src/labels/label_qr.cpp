/*
 * Turns label text into a QR module matrix with libqrencode and draws that matrix as filled
 * rectangles, and also builds the texts that part, sheet and offcut codes carry. EncodeQr must run
 * before DrawQr, which reads only the QrMatrix and keeps no state of its own.
 */
#include "labels/label_qr.h"

#include <qrencode.h>

#include <climits>

namespace trimora {

std::optional<QrMatrix> EncodeQr(std::string_view bytes) {
    // The encoder takes the length as an int, so a text longer than INT_MAX is refused here.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    // Version 0 lets the library pick the smallest version that holds the bytes at medium error
    // correction.
    QRcode* code =
        QRcode_encodeData(static_cast<int>(bytes.size()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), 0, QR_ECLEVEL_M);
    if (code == nullptr) return std::nullopt;
    QrMatrix matrix;
    matrix.width = code->width;
    const std::size_t cells =
        static_cast<std::size_t>(code->width) * static_cast<std::size_t>(code->width);
    matrix.dark.resize(cells);
    // Only bit 0 of each byte libqrencode returns marks a dark module, so the other bits are
    // masked off before the code is freed.
    for (std::size_t k = 0; k < cells; ++k) matrix.dark[k] = code->data[k] & 1;
    QRcode_free(code);
    return matrix;
}

bool DrawQr(Canvas& canvas, const QrMatrix& matrix, int x, int y, int width, int height) {
    const int modules = matrix.width + 2 * kQrQuietModules;
    if (matrix.width <= 0 || width < modules || height < modules) return false;
    // Each module gets a whole number of dots, and the leftover is split evenly on both sides. For
    // example, a 21-wide matrix plus 2 quiet modules each side gives 25 modules. In 110 dots that
    // is 4 dots per module with 10 left over, so the code starts at x + 5 + 8.
    const int moduleX = width / modules, moduleY = height / modules;
    const int left = x + (width - modules * moduleX) / 2 + kQrQuietModules * moduleX;
    const int top = y + (height - modules * moduleY) / 2 + kQrQuietModules * moduleY;
    // The whole square, quiet zone included, is painted white first, so light modules need no
    // drawing.
    canvas.FillRect(x, y, x + width, y + height, kWhite);
    // One rectangle per run of dark modules in a row keeps printed files small.
    for (int row = 0; row < matrix.width; ++row) {
        int column = 0;
        while (column < matrix.width) {
            if (!matrix.Dark(column, row)) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < matrix.width && matrix.Dark(column, row)) ++column;
            // column now stands one past the run's last dark module, so it serves as the exclusive
            // right edge.
            canvas.FillRect(left + start * moduleX, top + row * moduleY, left + column * moduleX,
                            top + (row + 1) * moduleY, kBlack);
        }
    }
    return true;
}

std::string PartQrText(const PartQrFields& fields) {
    std::string text = "Project: " + fields.project + "\nPart: " + std::to_string(fields.row) +
                       "\nPiece: " + std::to_string(fields.piece) + "/" +
                       std::to_string(fields.pieces) + "\nSize: " + fields.size;
    if (!fields.material.empty()) text += "\nMaterial: " + fields.material;
    return text;
}

std::string SheetQrText(const std::string& project, int32_t sheet) {
    return "Project: " + project + "\nSheet: " + std::to_string(sheet);
}

std::string OffcutQrText(const std::string& storeCode) {
    return storeCode;
}

}  // namespace trimora
