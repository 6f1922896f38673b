/*
 * Turns the sheet and part tables into bold monospaced print lines under a shared heading. Widths
 * are counted in UTF-8 code points rather than bytes, so accented text keeps its columns.
 * AlignedColumns lines up the decimal points of the two size columns and pads the quantities to a
 * common width. The part list is in plain row order for a project without materials; otherwise it
 * is grouped by material in the order ProjectMaterials gives, each group under a caption and
 * separated from the previous one by an empty line.
 */
#include "output/table_printout.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/materials.h"
#include "core/text_numbers.h"
#include "output/alignment.h"

namespace trimora {

namespace {

// The third field of every line pushed here; the header describes it as raising each line by three
// pixels.
constexpr int kSizeStep = 3;

// A missing lookup yields empty text instead of being called.
std::string T(const TextLookup& text, int number) {
    return text ? text(number) : std::string();
}

// Counts every byte except UTF-8 continuation bytes (10xxxxxx), so "é", two bytes, counts as one.
int CodePoints(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Only spaces and tabs are stripped, from both ends.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// Pads on the left up to width code points; a longer text is returned unchanged. Example: "7" at
// width 3 becomes "  7".
std::string PadLeft(std::string s, int width) {
    const int n = CodePoints(s);
    if (n < width) s.insert(0, static_cast<size_t>(width - n), ' ');
    return s;
}

// The two size columns and the quantity column of rows 1..rows.
struct Columns {
    std::vector<std::string> length, width, quantity;
};

// Reads rows 1..rows of the 1-based table into 0-based vectors, so index r-1 holds row r. Each
// quantity is padded on the left to the widest one, so "5" beside "12" becomes " 5".
template <class Row>
Columns AlignedColumns(const RowTable<Row>& table, int rows) {
    Columns c;
    std::vector<std::string> quantities;
    for (int r = 1; r <= rows; ++r) {
        c.length.push_back(table[r].length.text);
        c.width.push_back(table[r].width.text);
        quantities.push_back(table[r].quantity.text);
    }
    c.length = AlignDecimals(c.length);
    c.width = AlignDecimals(c.width);
    int widest = 0;
    for (const std::string& q : quantities) widest = std::max(widest, CodePoints(q));
    for (std::string& q : quantities) c.quantity.push_back(PadLeft(std::move(q), widest));
    return c;
}

// Two lines, both indented three spaces: title, unit caption, unit suffix and date, then a rule of
// 83 dashes.
RichText Heading(int title, LengthUnit unit, const std::string& dateText, const TextLookup& text) {
    RichText lines;
    lines.push_back({"   " + T(text, title) + "-" + T(text, kTextUnitCaption) + "(" +
                         LengthUnitSuffix(unit, false) + ") " + dateText,
                     true, kSizeStep});
    lines.push_back({"   " + std::string(83, '-') + " ", true, kSizeStep});
    return lines;
}

}  // namespace

RichText SheetListPrintout(const Project& project, LengthUnit unit, const std::string& dateText,
                           const TextLookup& text) {
    RichText lines = Heading(kTextSheetTableTitle, unit, dateText, text);
    // A negative row count prints no rows.
    const int rows = std::max(project.SheetRowCount, 0);
    const Columns c = AlignedColumns(project.sheets, rows);
    const std::string suffix = LengthUnitSuffix(unit, true);
    for (int r = 1; r <= rows; ++r) {
        const auto i = static_cast<size_t>(r - 1);
        const SheetRow& sheet = project.sheets[r];
        const std::string& description = sheet.description;
        // Row number right-aligned in three places (row 7 gives "  7."); the description is quoted
        // only when the row has one.
        std::string line = "   " + PadLeft(std::to_string(r), 3) + "." + c.length[i] + " x " +
                           c.width[i] + " " + suffix + " (x" + c.quantity[i] + ") " +
                           (description.empty() ? std::string() : " '" + description + "'");
        // The board's material and price, only where the row has them.
        if (!sheet.material.empty())
            line += "  " + T(text, kTextMaterialCaption) + ": " + sheet.material;
        // The price is printed trimmed, and a price of only blanks counts as none.
        if (!Trimmed(sheet.price).empty())
            line += "  " + T(text, kTextBoardPrice) + ": " + Trimmed(sheet.price);
        lines.push_back({std::move(line), true, kSizeStep});
    }
    return lines;
}

RichText PartListPrintout(const Project& project, LengthUnit unit, const std::string& dateText,
                          const TextLookup& text) {
    RichText lines = Heading(kTextPartTableTitle, unit, dateText, text);
    const int rows = std::max(project.PartRowCount, 0);
    const Columns c = AlignedColumns(project.parts, rows);
    const std::string suffix = LengthUnitSuffix(unit, true);
    auto partLine = [&](int r) {
        const auto i = static_cast<size_t>(r - 1);
        const std::string number = std::to_string(r);
        const PartRow& part = project.parts[r];
        const std::string& initials = part.initials;
        // The number is padded to four places, so row 12 gets two spaces; the quoted initials are
        // right-aligned in nine places, and no initials give nine blanks.
        std::string line =
            "   " + std::string(static_cast<size_t>(std::abs(4 - CodePoints(number))), ' ') +
            number + "." + c.length[i] + " x" + c.width[i] + " " + suffix + " (x" + c.quantity[i] +
            ") " + PadLeft(initials.empty() ? std::string() : "'" + initials + "'", 9) + " ";
        // Each edge band is trimmed and padded on the left to six places, and the edges are joined
        // by '|'.
        for (size_t k = 0; k < part.edges.size(); ++k) {
            const std::string band = Trimmed(part.edges[k].band);
            if (k > 0) line += "|";
            line += std::string(static_cast<size_t>(std::abs(6 - CodePoints(band))), ' ') + band;
        }
        lines.push_back({std::move(line), true, kSizeStep});
    };
    if (!UsesMaterials(project)) {
        for (int r = 1; r <= rows; ++r) partLine(r);
        return lines;
    }
    // A job cut from several boards lists the parts of each board together, under its
    // material, the boards in table order; the rows keep their numbers.
    for (const std::string& material : ProjectMaterials(project)) {
        // Collects the rows whose material SameMaterial matches with this material; a material
        // with no rows prints neither caption nor lines.
        std::vector<int> group;
        for (int r = 1; r <= rows; ++r)
            if (SameMaterial(project.parts[r].material, material)) group.push_back(r);
        if (group.empty()) continue;
        // The heading is the first two lines, so a longer list means an earlier group and an empty
        // line goes between them.
        if (lines.size() > 2) lines.push_back({"", true, kSizeStep});
        // An empty material gets the no-material caption instead of "Material: ".
        lines.push_back(
            {"   " + (material.empty() ? T(text, kTextNoMaterial)
                                       : T(text, kTextMaterialCaption) + ": " + material),
             true, kSizeStep});
        for (int r : group) partLine(r);
    }
    return lines;
}

}  // namespace trimora
