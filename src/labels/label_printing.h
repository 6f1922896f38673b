// Printing labels on pre-cut label sheets: one label for every piece of every part, for every
// used sheet (repeats included) and for every good offcut, in that class order, laid out by a
// label style and filled with the content settings of each class. All positions are computed
// here against the print target's resolution and offsets.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/length_units.h"
#include "core/project.h"
#include "core/text_numbers.h"
#include "labels/label_file.h"
#include "output/layout_list.h"

namespace trimora {

inline constexpr char kLabelJobTitle[] = "TRMX Label Printing";
// A run prints at most this many labels; a parts table asking for more is cut off there.
inline constexpr int32_t kMaxLabels = 100000;

// What the labels print from.
struct LabelSources {
    const Project* project = nullptr;
    LayoutList layouts;  // empty: no used sheet labels
    std::string DefFont = "Arial";
    std::string CompanyName;
    std::string dateText;  // the printing date as the Date line shows it
    Tenths Visak = 1000;   // good offcut minimum sizes: only good offcuts get labels
    Tenths Visak2 = 1000;
    Tenths Testera = 40;   // saw kerf
    LengthUnit lengthUnit = 1;
    std::array<std::string, 4> bandCaptions;  // captions of the four band columns
    std::string projectName;                  // as the QR codes name the project
    // The store code of each offcut of the result, by its index; empty: not in the store.
    std::vector<std::string> offcutCodes;
};

// One label to print: its class and the part row, layout index or offcut index.
struct LabelRef {
    LabelClass cls = LabelClass::Parts;
    int32_t index = 0;
    friend bool operator==(const LabelRef&, const LabelRef&) = default;
};

// Every label of the selected classes, in print order: each part row as often as its
// quantity, each layout as often as its repeat count, each good offcut once.
std::vector<LabelRef> LabelsToPrint(const LabelSources& sources,
                                    const std::array<bool, kLabelClassCount>& classes);

// Whether an offcut is worth a label, and its two sizes as the label prints them.
struct OffcutSize {
    Tenths length = 0, width = 0;
};
OffcutSize LabelOffcutSize(const Project& project, const Offcut& offcut, Tenths kerf);
bool IsGoodOffcut(const OffcutSize& size, Tenths visak, Tenths visak2);

// One text line of a label.
struct LabelLine {
    std::string text;
    int fontsize = 8;
    bool bold = false;
    bool drawn = true;  // false: the line only takes its space
    friend bool operator==(const LabelLine&, const LabelLine&) = default;
};

// The text lines of one label in print order.
std::vector<LabelLine> LabelLines(const LabelRef& label, const LabelClassContent& content,
                                  const LabelSources& sources);

// What the QR code of a label says: copy is the 0-based copy of a part row or layout among
// its labels. Empty when the label has nothing to code (an offcut not in the store).
std::string LabelQrContent(const LabelRef& label, int32_t copy, const LabelSources& sources);

// The style in millimetres.
struct LabelGeometry {
    double length = 0;  // horizontal size
    double height = 0;  // vertical size
    double left = 0, top = 0, right = 0, bottom = 0;
    double gutterH = 0, gutterV = 0;
    int32_t rows = 0, columns = 0;
};
// nullopt when a length is not a number.
std::optional<LabelGeometry> LabelGeometryOf(const LabelStyle& style);

// 0 when the style can be printed on a paper of this size (millimetres), otherwise
// kTextLabelStyleNotPrintable: a length that is no number, a label without size, a negative
// margin or gutter, no row or column, or labels that reach beyond the paper.
int CheckLabelStyle(const LabelStyle& style, double paperWidth, double paperHeight);

// The paper of a print target in millimetres: its printable area and the offsets around it.
struct PaperSize {
    double width = 0, height = 0;
};
PaperSize PaperOf(const PrintTarget& target);

// Top-left corners of the labels of one page in millimetres from the printable area, row by
// row, after the margins were reduced by the printer's offsets: each at the exact place the
// style's margins, sizes and gutters give it, so that no error adds up along a row.
struct LabelPosition {
    double x = 0, y = 0;
    friend bool operator==(const LabelPosition&, const LabelPosition&) = default;
};
std::vector<LabelPosition> LabelPagePositions(const LabelGeometry& geometry, double offsetXmm,
                                              double offsetYmm);

struct LabelJob {
    std::array<bool, kLabelClassCount> classes{};
    LabelStyle style;
    std::array<LabelClassContent, kLabelClassCount> content{};
};

struct LabelPrintResult {
    int messageText = 0;  // kTextLabelStyleNotPrintable, or 0
    bool opened = true;   // false: the target refused to begin the document
    int32_t labels = 0;
    int32_t pages = 0;
};

// Prints the job as one document. Nothing is begun when no class is selected, when there is
// no label to print, or when the style is refused.
LabelPrintResult PrintLabels(PrintTarget& target, const LabelJob& job, const LabelSources& sources);

// The labels and content of the job from an opened settings file: its switches, the style
// at styleIndex and the content of the three classes.
LabelJob LabelJobFrom(const LabelSettingsFile& file, int styleIndex);

}  // namespace trimora
