/*
 * Formats the archive listing: which file names a filter matches, one row of area, price and total
 * per archived job, totals, column widths and a plain-text printout. ArchiveRowOf builds a row
 * from a read entry with FormatFixed and the formatted area. ArchivePriceEdited and
 * ArchiveGrandTotal recompute amounts from the shown texts, so they work from what the grid shows.
 * ArchivePrintLines pads the row texts into fixed-width columns counted in UTF-8 characters, and
 * ArchiveListPrintout wraps those lines for printing.
 */
#include "output/archive.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "core/number_format.h"
#include "core/text_numbers.h"

namespace trimora {

namespace {

// The char goes through unsigned char because std::tolower is undefined for negative values other
// than EOF.
char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// A case-insensitive match where '?' stands for any one character and '*' for any run. starP and
// starN remember the last star and the name position it was last tried from.
bool WildcardMatch(std::string_view name, std::string_view pattern) {
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Trailing stars can match nothing, so the name matches once only stars remain in the pattern.
    return p == pattern.size();
}

// Characters of a UTF-8 text, so that padded columns line up in a fixed-pitch font.
size_t CharacterCount(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so counting every other byte counts
        // characters. A two-byte "é" counts as one.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string Padded(std::string text, size_t width, char fill) {
    const size_t count = CharacterCount(text);
    // Text already at or past the width is returned whole, never cut.
    if (count < width) text.append(width - count, fill);
    return text;
}

std::string Trim(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

bool ArchiveNameMatches(std::string_view name, std::string_view filter) {
    // The filter may occur anywhere in the name and may itself hold wildcards. An empty filter
    // matches every name ending in .bdx or .trp, in any letter case.
    const std::string stem = "*" + std::string(filter) + "*";
    return WildcardMatch(name, stem + ".bdx") || WildcardMatch(name, stem + ".trp");
}

ArchiveRow ArchiveRowOf(const std::string& name, const ArchiveRead& read, AreaStyle style,
                        const TextLookup& text) {
    ArchiveRow row;
    row.name = name;
    // An unreadable entry shows its error text in the area column and leaves the price and total
    // empty.
    if (read.error != 0) {
        row.read = false;
        row.area = text(read.error);
        return row;
    }
    const ArchiveEntry& e = read.entry;
    row.area = FormatArea(e.area, style, true);
    if (e.kind == ArchiveKind::Bodrix) {
        // Bodrix prices are per whole square centimetre, whatever the area style shows.
        row.price = FormatGeneral(e.price, 8);
        row.total = FormatFixed(static_cast<double>(e.area / 10000) * e.price, 2, 1);
    } else if (const double shown = ParseDecimal(FormatArea(e.area, style, false)).value_or(0.0);
               e.boardPricedArea == 0 && e.boardCost == 0) {
        // The amount is the area as shown times the price.
        row.price = FormatFixed(e.price, 2, 1);
        row.total = FormatFixed(shown * e.price, 2, 1);
    } else {
        // The rest of the area as shown times the price, plus the boards priced on their own.
        const double rest =
            ParseDecimal(FormatArea(e.area - e.boardPricedArea, style, false)).value_or(0.0);
        // The plain part is rounded to two decimals before the board costs are added.
        const double total = RoundToDigits(rest * e.price, -2) + e.boardCost;
        // Per square centimetre or millimetre such a price is a small fraction: shown with
        // its first digits rather than as 0.00.
        const double each = shown > 0 ? total / shown : 0.0;
        // A price that would round to 1.00 or more shows two decimals, and so does 0. A smaller
        // price, such as 0.0123, goes to FormatGeneral with 2.
        row.price = each >= 0.995 || each == 0 ? FormatFixed(each, 2, 1) : FormatGeneral(each, 2);
        row.total = FormatFixed(total, 2, 1);
    }
    return row;
}

std::optional<std::string> ArchivePriceEdited(std::string_view areaText,
                                              std::string_view priceText) {
    // The area is the number before the first space of its text. A blank price counts as 0, and
    // any other unreadable part gives nullopt.
    const std::optional<double> area = ParseDecimal(areaText.substr(0, areaText.find(' ')));
    const std::optional<double> price =
        Trim(priceText).empty() ? std::optional<double>(0.0) : ParseDecimal(priceText);
    if (!area || !price) return std::nullopt;
    // With two integer digits, a total of 3.5 prints as "03.50".
    return FormatFixed(*area * *price, 2, 2);
}

std::string ArchiveGrandTotal(const std::vector<std::string>& totals) {
    double sum = 0;
    // Totals that do not read as numbers are skipped rather than refusing the whole sum.
    for (const std::string& total : totals)
        if (const std::optional<double> value = ParseDecimal(total)) sum += *value;
    // One integer digit at least: a total of nothing reads 0.00, not .00.
    return FormatFixed(sum, 2, 1, true);
}

std::string FormatFixed(double value, int decimals, int integerDigits, bool grouped) {
    // NaN is the only value unequal to itself.
    if (!std::isfinite(value)) return value != value ? "NAN" : (value > 0 ? "INF" : "-INF");
    decimals = std::clamp(decimals, 0, 15);
    // The exact decimal expansion, rounded half away from zero below.
    char buffer[400];
    // Thirty digits beyond the wanted ones leave the rounding digit at fraction[decimals]. The
    // sign is handled apart, so rounding is half away from zero on these digits. A double held
    // just below a half, such as 2.675 stored as 2.67499…, rounds down to 2.67.
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::fixed, decimals + 30);
    std::string digits(buffer, res.ptr);
    const size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = digits.substr(point + 1);
    const bool up = fraction[static_cast<size_t>(decimals)] >= '5';
    fraction.resize(static_cast<size_t>(decimals));
    // The carry turns trailing nines of the fraction into zeros and raises the next digit. When
    // every fraction digit is a nine the carry runs into the whole part, and a whole of all nines
    // gains a leading 1. For example, 99.999 to 2 decimals gives "100.00".
    if (up) {
        int i = decimals - 1;
        while (i >= 0 && fraction[static_cast<size_t>(i)] == '9')
            fraction[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++fraction[static_cast<size_t>(i)];
        } else {
            int k = static_cast<int>(whole.size()) - 1;
            while (k >= 0 && whole[static_cast<size_t>(k)] == '9')
                whole[static_cast<size_t>(k--)] = '0';
            if (k >= 0)
                ++whole[static_cast<size_t>(k)];
            else
                whole.insert(whole.begin(), '1');
        }
    }
    // A value that rounds to zero is printed without a minus sign: -0.001 to 2 decimals gives
    // "0.00".
    const bool zero =
        std::all_of(whole.begin(), whole.end(), [](char c) { return c == '0'; }) &&
        std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
    // Leading zeros go, down to the integer digits the format asks for.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    // With integerDigits 0 a zero whole part disappears entirely, so 0.5 gives ".50".
    if (whole.size() < static_cast<size_t>(integerDigits))
        whole.insert(0, static_cast<size_t>(integerDigits) - whole.size(), '0');
    // Commas go every three digits from the right, so 1234567 becomes 1,234,567.
    if (grouped)
        for (size_t i = whole.size(); i > 3; i -= 3) whole.insert(i - 3, ",");
    std::string out = value < 0 && !zero ? "-" : "";
    out += whole;
    if (decimals > 0) out += "." + fraction;
    return out;
}

ArchiveColumns ArrangeArchiveColumns(int gridWidth, const int headingWidths[3]) {
    ArchiveColumns c;
    // Each column gets a fixed share of the grid width less 22. For a grid 1022 wide the columns
    // are 600, 150, 100 and 150.
    const double w = gridWidth - 22;
    const double shares[4] = {0.6, 0.15, 0.1, 0.15};
    for (int i = 0; i < 4; ++i) c.widths[i] = static_cast<int>(shares[i] * w);
    int left = 0;
    // headingX[i] is the right edge of column i plus half of heading i's width; for the first
    // heading that is 600 + headingWidths[0]/2 in the example above. The fourth column gets no
    // heading position.
    for (int i = 0; i < 3; ++i) {
        left += c.widths[i];
        c.headingX[i] = left + headingWidths[i] / 2;
    }
    return c;
}

std::vector<std::string> ArchivePrintLines(const std::string& folder, const std::string& date,
                                           const std::vector<ArchiveRow>& rows,
                                           const TextLookup& text) {
    std::vector<std::string> lines;
    lines.push_back(text(kTextArchiveFolder) + folder + text(kTextDateCaption) + date);
    lines.push_back(" ");
    lines.push_back(text(kTextArchiveHeading));
    // The rule is 83 dashes wide: a 50-character name, three 10-character columns and the three
    // single spaces between them.
    lines.push_back(std::string(83, '-') + " ");
    for (const ArchiveRow& row : rows) {
        // Names are padded with dashes as a leader and numbers with spaces. Values longer than
        // their column are kept whole and push the rest of the line right.
        lines.push_back(Padded(Trim(row.name), 50, '-') + " " + Padded(Trim(row.area), 10, ' ') +
                        " " + Padded(Trim(row.price), 10, ' ') + " " +
                        Padded(Trim(row.total), 10, ' '));
    }
    return lines;
}

RichText ArchiveListPrintout(const std::vector<std::string>& lines) {
    RichText text;
    text.reserve(lines.size());
    for (const std::string& line : lines) text.push_back(RichLine{line, false, 0});
    return text;
}

}  // namespace trimora
