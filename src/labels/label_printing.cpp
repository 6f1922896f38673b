/*
 * Turns a project's parts, used sheets and offcuts into labels printed on a grid of equal labels.
 * LabelsToPrint expands each source into one LabelRef per copy, with copies next to each other.
 * PrintLabels checks the style against the paper size read from the print target, works out the
 * grid positions for one page, then draws each label's frame, optional QR code and text lines from
 * LabelLines, starting a new page whenever the grid is full. Style lengths go from their own units
 * to millimetres through ConvertLabelLength, then to device dots through the target's DPI.
 * LabelJobFrom gathers the classes, contents and style from the settings file.
 */
#include "labels/label_printing.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "core/tables.h"
#include "core/text_numbers.h"
#include "labels/label_qr.h"

namespace trimora {

namespace {

// Inches in one millimetre; a DPI times this gives dots per millimetre.
constexpr double kInchPerMm = 0.039370079331436747924;
// A sheet that fills the paper exactly must not be refused for the device rounding its size
// down to whole dots.
constexpr double kFitTolerance = 0.5;

// Clamps to ±1e9 before the cast so it cannot overflow int. NaN fails the first test and becomes
// the lower bound. Truncation goes toward zero: -2.7 gives -2.
int Trunc(double value) {
    if (!(value > -1e9)) return -1000000000;
    if (value > 1e9) return 1000000000;
    return static_cast<int>(std::trunc(value));
}

// The dot nearest to a position: half a dot at most from where the style puts it.
int Dot(double value) {
    // Rounds halves upward: 12.5 gives 13 and -12.5 gives -12.
    return Trunc(std::floor(value + 0.5));
}

// Goes through the text of the length in unit 0 (millimetres). It is nullopt when either the
// conversion or the decimal parse fails.
std::optional<double> Millimetres(const std::string& text, int unit) {
    const std::optional<std::string> mm = ConvertLabelLength(text, unit, 0);
    if (!mm) return std::nullopt;
    return ParseDecimal(*mm);
}

// Sheet numbers are 1-based, so number 3 is instances[2]. Zero, negative numbers and numbers past
// the end give nullptr.
const SheetInstance* InstanceOf(const Project& project, int32_t number) {
    const auto& instances = project.input.SheetInstances;
    if (number < 1 || number > static_cast<int32_t>(instances.size())) return nullptr;
    return &instances[static_cast<std::size_t>(number - 1)];
}

// The part row's quantity; rows without a readable positive quantity get no label.
int32_t PartQuantity(const Project& project, int32_t row) {
    // An unreadable, zero or negative quantity becomes 0, so the add lambda in LabelsToPrint
    // pushes no copies.
    const std::optional<int32_t> quantity = project.parts[row].quantity.Value();
    return quantity && *quantity > 0 ? *quantity : 0;
}

// The longest start of the text, whole UTF-8 characters, that the canvas draws within width.
std::string ClipToWidth(Canvas& canvas, const std::string& text, int width) {
    if (canvas.TextWidth(text) <= width) return text;
    std::vector<std::size_t> ends;  // byte length after each character
    for (std::size_t k = 0; k < text.size(); ++k)
        if (k + 1 == text.size() || (static_cast<unsigned char>(text[k + 1]) & 0xC0) != 0x80)
            ends.push_back(k + 1);
    std::size_t low = 0, high = ends.size();  // fits with `low` characters, not with `high`
    while (high - low > 1) {
        const std::size_t mid = (low + high) / 2;
        if (canvas.TextWidth(text.substr(0, ends[mid - 1])) <= width)
            low = mid;
        else
            high = mid;
    }
    return low == 0 ? std::string() : text.substr(0, ends[low - 1]);
}

// The part's size as typed: "length x width".
std::string PartSizeText(const PartRow& part) {
    // Uses the texts the user typed, not lengths formatted in the current unit.
    return part.length.text + " x " + part.width.text;
}

// Builds "ini-<initials> " followed by "<caption>-<band> " for each edge that has a band, so a
// non-empty line ends with a space. Empty bands and "-" are skipped. bandCaptions is indexed by
// side, so it needs an entry for every edge.
std::string BandLine(const Project& project, int32_t row, const LabelSources& sources) {
    std::string line;
    const PartRow& part = project.parts[row];
    if (!part.initials.empty()) line += "ini-" + part.initials + " ";
    for (std::size_t side = 0; side < part.edges.size(); ++side) {
        const std::string& band = part.edges[side].band;
        if (band.empty() || band == "-") continue;
        line += sources.bandCaptions[side] + "-" + band + " ";
    }
    return line;
}

}  // namespace

// Each extent loses one kerf, except where the offcut reaches the sheet's far edge, where no cut
// was made. With kerf 40 and x1 0, x2 5000 on a sheet 28000 long, the length is 4960. If x2 is
// 28000, the length is 28000. The sums are done in 64 bits and then clamped to the int32 range.
// For an unknown sheet, the kerf is always taken off.
OffcutSize LabelOffcutSize(const Project& project, const Offcut& offcut, Tenths kerf) {
    OffcutSize size;
    const SheetInstance* sheet = InstanceOf(project, offcut.sheet);
    const int64_t xs =
        int64_t{offcut.x2} - offcut.x1 - kerf + (sheet && offcut.x2 == sheet->length ? kerf : 0);
    const int64_t ys =
        int64_t{offcut.y2} - offcut.y1 - kerf + (sheet && offcut.y2 == sheet->width ? kerf : 0);
    size.length = static_cast<Tenths>(std::clamp<int64_t>(xs, INT32_MIN, INT32_MAX));
    size.width = static_cast<Tenths>(std::clamp<int64_t>(ys, INT32_MIN, INT32_MAX));
    return size;
}

// Length is held against visak and width against visak2, with no rotation. With visak 500 and
// visak2 300, an offcut 800 x 300 passes but 300 x 800 does not.
bool IsGoodOffcut(const OffcutSize& size, Tenths visak, Tenths visak2) {
    return size.length >= visak && size.width >= visak2;
}

// Labels come in this order: parts by row, then used sheets by layout, then offcuts. Copies of one
// source are adjacent, and PrintLabels relies on that to number them. Once kMaxLabels is reached,
// full() stops every later add, so later classes may get nothing.
std::vector<LabelRef> LabelsToPrint(const LabelSources& sources,
                                    const std::array<bool, kLabelClassCount>& classes) {
    std::vector<LabelRef> labels;
    if (!sources.project) return labels;
    const Project& project = *sources.project;
    auto full = [&] { return static_cast<int32_t>(labels.size()) >= kMaxLabels; };
    auto add = [&](LabelClass cls, int32_t index, int64_t copies) {
        for (int64_t k = 0; k < copies && !full(); ++k) labels.push_back({cls, index});
    };
    if (classes[0]) {
        // Part rows are counted from 1, and only rows that are both within PartRowCount and
        // present in the table are taken.
        const int32_t rows = std::min(project.PartRowCount, project.parts.RowCount() - 1);
        for (int32_t row = 1; row <= rows; ++row)
            add(LabelClass::Parts, row, PartQuantity(project, row));
    }
    if (classes[1]) {
        for (int32_t k = 0; k < sources.layouts.LayoutCount(); ++k)
            add(LabelClass::UsedSheets, k,
                std::max(0, sources.layouts.layouts[static_cast<std::size_t>(k)].repeatCount));
    }
    if (classes[2]) {
        const auto& offcuts = project.result.Offcuts;
        for (std::size_t k = 0; k < offcuts.size(); ++k)
            if (IsGoodOffcut(LabelOffcutSize(project, offcuts[k], sources.Testera), sources.Visak,
                             sources.Visak2))
                add(LabelClass::Offcuts, static_cast<int32_t>(k), 1);
    }
    return labels;
}

// First picks the size, name and material for the label's class, then walks the items in
// kLabelItemOrder. Only items with output on give a line, apart from the part band line. Lines
// keep their font size clamped to 5..20.
std::vector<LabelLine> LabelLines(const LabelRef& label, const LabelClassContent& content,
                                  const LabelSources& sources) {
    std::vector<LabelLine> lines;
    if (!sources.project) return lines;
    const Project& project = *sources.project;
    const ProjectDetails& details = project.details;

    std::string size, name, material;
    bool nameDrawn = true;
    // An index out of range, or a layout whose sheet is unknown, leaves size, name and material
    // empty rather than failing.
    switch (label.cls) {
        case LabelClass::Parts:
            size = PartSizeText(project.parts[label.index]);
            name = project.parts[label.index].initials;
            material = project.parts[label.index].material;
            break;
        case LabelClass::UsedSheets: {
            const SheetInstance* sheet = nullptr;
            if (label.index >= 0 && label.index < sources.layouts.LayoutCount())
                sheet = InstanceOf(
                    project, sources.layouts.layouts[static_cast<std::size_t>(label.index)].sheet);
            if (sheet) {
                // A result made by a run names the sheets it was computed on; the table may
                // have lost or gained rows since (stock commands, edits).
                if (project.input.SheetRows.empty())
                    size = project.sheets[sheet->row].length.text + " x " +
                           project.sheets[sheet->row].width.text;
                else
                    size = FormatLength(sheet->length, sources.lengthUnit) + " x " +
                           FormatLength(sheet->width, sources.lengthUnit);
                name = RunSheetDescription(project, sheet->row);
                material = RunSheetMaterial(project, sheet->row);
            }
            break;
        }
        case LabelClass::Offcuts: {
            const auto& offcuts = project.result.Offcuts;
            if (label.index >= 0 && label.index < static_cast<int32_t>(offcuts.size())) {
                const OffcutSize s = LabelOffcutSize(
                    project, offcuts[static_cast<std::size_t>(label.index)], sources.Testera);
                size = FormatLength(s.length, sources.lengthUnit) + " x " +
                       FormatLength(s.width, sources.lengthUnit);
                const SheetInstance* sheet =
                    InstanceOf(project, offcuts[static_cast<std::size_t>(label.index)].sheet);
                if (sheet) material = RunSheetMaterial(project, sheet->row);
            }
            // An offcut's name line is still produced but marked not drawn, so it keeps its height
            // and the lines below stay where they would be on other labels.
            nameDrawn = false;
            break;
        }
    }

    for (const LabelItemKind kind : kLabelItemOrder) {
        const LabelItem& item = content.items[static_cast<std::size_t>(kind)];
        if (item.output) {
            const int fontsize = ClampLabelFontSize(item.fontsize);
            // Each line is the item's leading text followed by the value.
            auto line = [&](std::string value, bool drawn = true) {
                lines.push_back({item.text + value, fontsize, item.bold, drawn});
            };
            switch (kind) {
                case LabelItemKind::Size:
                    line(size);
                    break;
                case LabelItemKind::Name:
                    line(name, nameDrawn);
                    break;
                case LabelItemKind::Company:
                    line(sources.CompanyName);
                    break;
                case LabelItemKind::Project:
                    line(details.coverTitle);
                    break;
                case LabelItemKind::Author:
                    line(details.author);
                    break;
                case LabelItemKind::Client:
                    line(details.clientName + " " + details.clientSurname);
                    break;
                case LabelItemKind::Address:
                    line(details.address1);
                    // The address takes three lines. The second and third start with a space
                    // instead of the leading text, and they are pushed even when the address part
                    // is empty.
                    lines.push_back({" " + details.address2, fontsize, item.bold, true});
                    lines.push_back({" " + details.address3, fontsize, item.bold, true});
                    break;
                case LabelItemKind::Phone:
                    line(details.clientPhone);
                    break;
                case LabelItemKind::Note:
                    line(details.clientNote);
                    break;
                case LabelItemKind::Date:
                    line(sources.dateText);
                    break;
                case LabelItemKind::Material:
                    // A board without a material has nothing to say, and takes no room.
                    if (!material.empty()) line(material);
                    break;
            }
        }
        // The band line of a part follows its size, whatever the switches say.
        if (kind == LabelItemKind::Size && label.cls == LabelClass::Parts) {
            std::string band = BandLine(project, label.index, sources);
            if (!band.empty()) lines.push_back({std::move(band), 9, false, true});
        }
    }
    return lines;
}

// copy is the 0-based position among the adjacent equal labels, so a part's piece number is copy +
// 1 out of its quantity.
std::string LabelQrContent(const LabelRef& label, int32_t copy, const LabelSources& sources) {
    if (!sources.project) return {};
    const Project& project = *sources.project;
    switch (label.cls) {
        case LabelClass::Parts: {
            PartQrFields fields;
            fields.project = sources.projectName;
            fields.row = label.index;
            fields.piece = copy + 1;
            fields.pieces = PartQuantity(project, label.index);
            fields.size = PartSizeText(project.parts[label.index]);
            fields.material = project.parts[label.index].material;
            return PartQrText(fields);
        }
        case LabelClass::UsedSheets: {
            // Used sheets are counted in layout order, each repeat of a layout its own sheet.
            const auto& layouts = sources.layouts.layouts;
            if (label.index < 0 || label.index >= static_cast<int32_t>(layouts.size())) return {};
            // With repeat counts 3 and 2, the second layout's first copy is sheet 3 + 0 + 1 = 4.
            // The number is capped at INT32_MAX.
            int64_t before = 0;
            for (int32_t k = 0; k < label.index; ++k)
                before += std::max(0, layouts[static_cast<std::size_t>(k)].repeatCount);
            return SheetQrText(sources.projectName, static_cast<int32_t>(std::min<int64_t>(
                                                        before + copy + 1, INT32_MAX)));
        }
        case LabelClass::Offcuts: {
            const auto& codes = sources.offcutCodes;
            if (label.index < 0 || label.index >= static_cast<int32_t>(codes.size())) return {};
            const std::string& code = codes[static_cast<std::size_t>(label.index)];
            // An offcut with an empty code gets empty content, and PrintLabels then draws no code
            // for it.
            return code.empty() ? std::string() : OffcutQrText(code);
        }
    }
    return {};
}

// All eight lengths must convert to finite millimetres, otherwise the whole style gives nullopt.
// Rows and columns are copied unchecked.
std::optional<LabelGeometry> LabelGeometryOf(const LabelStyle& style) {
    LabelGeometry g;
    const std::optional<double> values[] = {Millimetres(style.SizeLength, style.SizeUnit),
                                            Millimetres(style.SizeWidth, style.SizeUnit),
                                            Millimetres(style.MarginLeft, style.MarginUnit),
                                            Millimetres(style.MarginTop, style.MarginUnit),
                                            Millimetres(style.MarginRight, style.MarginUnit),
                                            Millimetres(style.MarginBottom, style.MarginUnit),
                                            Millimetres(style.GutterHorizontal, style.GutterUnit),
                                            Millimetres(style.GutterVertical, style.GutterUnit)};
    for (const auto& value : values)
        if (!value || !std::isfinite(*value)) return std::nullopt;
    g.length = *values[0];
    g.height = *values[1];
    g.left = *values[2];
    g.top = *values[3];
    g.right = *values[4];
    g.bottom = *values[5];
    g.gutterH = *values[6];
    g.gutterV = *values[7];
    g.rows = style.LayoutRows;
    g.columns = style.LayoutColumns;
    return g;
}

// Returns 0 or kTextLabelStyleNotPrintable. Only the left and top margins enter the width and
// height sums; the right and bottom margins do not. For example, left 5, three 60 mm columns and 2
// mm gutters give 5 + 180 + 4 = 189, which fits 210 mm paper.
int CheckLabelStyle(const LabelStyle& style, double paperWidth, double paperHeight) {
    const std::optional<LabelGeometry> g = LabelGeometryOf(style);
    if (!g) return kTextLabelStyleNotPrintable;
    if (g->rows < 1 || g->columns < 1) return kTextLabelStyleNotPrintable;
    // Whole millimetres are printed: a label smaller than one has no room for anything.
    if (g->length < 1 || g->height < 1) return kTextLabelStyleNotPrintable;
    if (g->left < 0 || g->top < 0 || g->gutterH < 0 || g->gutterV < 0)
        return kTextLabelStyleNotPrintable;
    const double across = g->left + g->columns * g->length + (g->columns - 1) * g->gutterH;
    const double down = g->top + g->rows * g->height + (g->rows - 1) * g->gutterV;
    if (across > paperWidth + kFitTolerance || down > paperHeight + kFitTolerance)
        return kTextLabelStyleNotPrintable;
    return 0;
}

// Adds the unprintable offset twice, once for each side, to the printable size in dots, then
// divides by dots per millimetre. 4760 dots wide with offset 100 at 600 DPI gives 4960 / 23.622 ≈
// 210 mm. A DPI of 0 leaves that dimension at its default.
PaperSize PaperOf(const PrintTarget& target) {
    PaperSize paper;
    if (target.DpiX() > 0)
        paper.width = (target.PageWidth() + 2.0 * target.OffsetX()) / (target.DpiX() * kInchPerMm);
    if (target.DpiY() > 0)
        paper.height =
            (target.PageHeight() + 2.0 * target.OffsetY()) / (target.DpiY() * kInchPerMm);
    return paper;
}

std::vector<LabelPosition> LabelPagePositions(const LabelGeometry& g, double offsetXmm,
                                              double offsetYmm) {
    std::vector<LabelPosition> positions;
    // The 64-bit product keeps rows × columns from overflowing. A grid larger than kMaxLabels
    // gives no positions at all.
    if (g.rows < 1 || g.columns < 1 || int64_t{g.rows} * g.columns > kMaxLabels) return positions;
    // Margins are measured from the paper edge, the printer draws from its printable area.
    const double left = std::max(0.0, g.left - offsetXmm);
    const double top = std::max(0.0, g.top - offsetYmm);
    // Positions run row by row, so place k is in row k / columns.
    for (int32_t r = 0; r < g.rows; ++r) {
        const double y = top + r * (g.height + g.gutterV);
        for (int32_t c = 0; c < g.columns; ++c)
            positions.push_back({left + c * (g.length + g.gutterH), y});
    }
    return positions;
}

LabelPrintResult PrintLabels(PrintTarget& target, const LabelJob& job,
                             const LabelSources& sources) {
    LabelPrintResult result;
    // With no class chosen, nothing is checked and no document is opened.
    if (!job.classes[0] && !job.classes[1] && !job.classes[2]) return result;
    const PaperSize paper = PaperOf(target);
    // A refused style puts its message code in messageText and prints nothing.
    if (const int refused = CheckLabelStyle(job.style, paper.width, paper.height)) {
        result.messageText = refused;
        return result;
    }
    const std::vector<LabelRef> labels = LabelsToPrint(sources, job.classes);
    if (labels.empty()) return result;

    // Dots per millimetre, held in single precision as the printed positions always were.
    const double pxX = static_cast<float>(target.DpiX() * kInchPerMm);
    const double pxY = static_cast<float>(target.DpiY() * kInchPerMm);
    // CheckLabelStyle returned 0, which needs LabelGeometryOf to have succeeded, so the optional
    // holds a value here.
    const LabelGeometry g = *LabelGeometryOf(job.style);
    const std::vector<LabelPosition> positions =
        LabelPagePositions(g, target.OffsetX() / pxX, target.OffsetY() / pxY);
    // Empty positions here mean the grid holds more than kMaxLabels.
    if (positions.empty()) {
        result.messageText = kTextLabelStyleNotPrintable;
        return result;
    }
    // A document that cannot be started leaves pages and labels at zero.
    if (!target.BeginDoc(kLabelJobTitle)) {
        result.opened = false;
        return result;
    }
    result.pages = 1;
    Canvas& canvas = target.Page();
    Font font;
    font.face = sources.DefFont;
    canvas.SetTextColor(kBlack);
    int32_t copy = 0;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        // Adjacent equal references count up from 0. Part row 4 with quantity 3 gives copies 0, 1
        // and 2.
        copy = k > 0 && labels[k] == labels[k - 1] ? copy + 1 : 0;
        // On a 2 x 3 grid, label 7 has place 1 on the second page. Every wrap to place 0 after the
        // first label starts a page.
        const std::size_t place = k % positions.size();
        if (k > 0 && place == 0) {
            target.NewPage();
            ++result.pages;
        }
        const LabelPosition at = positions[place];
        const LabelClassContent& content = job.content[static_cast<std::size_t>(labels[k].cls)];
        const int left = Dot(at.x * pxX);
        const int top = Dot(at.y * pxY);
        // The frame's lines lie on the dots of the label's edges (a frame's right and bottom
        // are exclusive), so touching labels share their line; a label that ends at the
        // paper's edge keeps its frame on the page's last dots.
        const int right = std::min(Dot((at.x + g.length) * pxX) + 1, target.PageWidth());
        const int bottom = std::min(Dot((at.y + g.height) * pxY) + 1, target.PageHeight());
        if (content.border) {
            canvas.SetPen(Pen{kBlack, 1, PenStyle::Solid});
            canvas.FrameRect(left, top, right, bottom);
        }
        // Text starts 1 mm inside the label's top left corner.
        int tx = Dot((at.x + 1) * pxX);
        int ty = Dot((at.y + 1) * pxY);
        // Texts stay inside the label, 1 mm from its right edge; lines that would reach
        // below it are left out rather than drawn over the next label.
        int textRight = Dot((at.x + g.length - 1) * pxX);
        if (content.qr.output) {
            // The code takes a corner and the text keeps 1 mm away from its side.
            const double side =
                std::min({static_cast<double>(content.qr.size), g.length - 2, g.height - 2});
            const std::string coded = LabelQrContent(labels[k], copy, sources);
            // No encoding is tried when the side is under 1 mm or the content is empty.
            const std::optional<QrMatrix> matrix =
                side >= 1 && !coded.empty() ? EncodeQr(coded) : std::nullopt;
            const bool onLeft =
                content.qr.place == QrPlace::TopLeft || content.qr.place == QrPlace::BottomLeft;
            const bool atBottom =
                content.qr.place == QrPlace::BottomRight || content.qr.place == QrPlace::BottomLeft;
            const double qx = onLeft ? at.x + 1 : at.x + g.length - 1 - side;
            const double qy = atBottom ? at.y + g.height - 1 - side : at.y + 1;
            // The text moves aside only when the code was actually drawn. A left code pushes the
            // text start 1 mm past the code; a right code pulls the text's right limit 1 mm short
            // of it.
            if (matrix && DrawQr(canvas, *matrix, Dot(qx * pxX), Dot(qy * pxY), Dot(side * pxX),
                                 Dot(side * pxY))) {
                if (onLeft)
                    tx = Dot((qx + side + 1) * pxX);
                else
                    textRight = std::min(textRight, Dot((qx - 1) * pxX));
            }
        }
        for (const LabelLine& line : LabelLines(labels[k], content, sources)) {
            // Height in dots is points × DPI / 72, so 8 points at 300 DPI is 33 dots.
            const int lineHeight = Trunc(line.fontsize * target.DpiY() / 72.0);
            // Stops at the first line that would cross the label's bottom, so shorter lines after
            // it are not drawn either.
            if (ty + lineHeight > bottom) break;
            if (line.drawn) {
                font.size = line.fontsize;
                font.bold = line.bold;
                canvas.SetFont(font);
                // The width can be zero or negative when a left code fills the label, and then
                // nothing is drawn.
                const std::string text = ClipToWidth(canvas, line.text, textRight - tx);
                if (!text.empty()) canvas.TextOut(tx, ty, text);
            }
            ty += lineHeight;
        }
        // Counts each placed label, even one that got no text.
        ++result.labels;
    }
    target.EndDoc();
    return result;
}

// A style index outside the list leaves the default style: zero lengths, which CheckLabelStyle
// refuses because they are under 1 mm.
LabelJob LabelJobFrom(const LabelSettingsFile& file, int styleIndex) {
    LabelJob job;
    for (int c = 0; c < kLabelClassCount; ++c) {
        const auto cls = static_cast<LabelClass>(c);
        job.classes[static_cast<std::size_t>(c)] = file.Output(cls);
        job.content[static_cast<std::size_t>(c)] = file.Content(cls);
    }
    if (std::optional<LabelStyle> style = file.Style(styleIndex)) job.style = std::move(*style);
    return job;
}

}  // namespace trimora
