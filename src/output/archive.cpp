#include "output/archive.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

#include <pugixml.hpp>

#include "core/number_format.h"
#include "files/legacy_project.h"
#include "files/project_document.h"

namespace trimora {

namespace fs = std::filesystem;

namespace {

constexpr int kTextProjectRowLines = 6;

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = Lower(c);
    return out;
}

std::optional<int32_t> ParseInteger(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Adds length x width x quantity of one sheet row to the area; false when a value is not a
// number or the sum leaves 64 bits.
bool AddSheetArea(LengthUnit unit, std::string_view length, std::string_view width,
                  std::string_view quantity, AreaTenths& area) {
    const Tenths l = ParseLength(unit, length);
    const Tenths w = ParseLength(unit, width);
    const std::optional<int32_t> q = ParseInteger(quantity);
    if (l < 0 || w < 0 || !q) return false;
    AreaTenths product = 0;
    if (__builtin_mul_overflow(static_cast<AreaTenths>(l) * w, static_cast<AreaTenths>(*q),
                               &product))
        return false;
    return !__builtin_add_overflow(area, product, &area);
}

bool ReadDocumentEntry(const fs::path& path, ArchiveEntry& entry) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxProjectDocumentBytes) return false;
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) return false;
    const pugi::xml_node job = doc.child("trmx_root").child("job");
    if (!job) return false;
    const std::optional<double> price = ParseDecimal(job.child("price1").text().get());
    const std::optional<int32_t> unit = ParseInteger(job.child("measure").text().get());
    if (!price || !unit || *unit < 0 || *unit > 5) return false;
    const pugi::xml_node list = job.child("data").child("tab_sheets");
    const std::optional<int32_t> count = ParseInteger(list.attribute("count").value());
    if (!count || *count < 0 || *count > kMaxDocumentTableRows) return false;
    int32_t items = 0;
    entry.area = 0;
    for (pugi::xml_node sheet = list.child("sheet"); sheet; sheet = sheet.next_sibling("sheet")) {
        // As many sheets as the count says, no more and no fewer.
        if (++items > *count) return false;
        if (!AddSheetArea(*unit, sheet.child("len").text().get(), sheet.child("wid").text().get(),
                          sheet.child("qty").text().get(), entry.area))
            return false;
    }
    if (items != *count) return false;
    entry.price = *price;
    return true;
}

bool ReadTextProjectEntry(const fs::path& path, ArchiveEntry& entry) {
    const std::optional<std::vector<std::string>> lines = ReadTextProjectLines(path);
    if (!lines) return false;
    const std::optional<double> price = ParseDecimal(FindTextValue(*lines, "CENA1"));
    const std::optional<int32_t> unit = ParseInteger(FindTextValue(*lines, "JEDMERE"));
    const std::optional<int32_t> rows = ParseInteger(FindTextValue(*lines, "TABLA1"));
    if (!price || !unit || *unit < 0 || *unit > 5 || !rows || *rows < 0) return false;
    entry.area = 0;
    if (*rows > 0) {
        const std::optional<size_t> at = FindTextLine(*lines, "tab_1");
        if (!at) return false;
        const size_t first = *at + 1;
        if ((lines->size() - first) / kTextProjectRowLines < static_cast<size_t>(*rows))
            return false;
        for (size_t r = 0; r < static_cast<size_t>(*rows); ++r) {
            const size_t row = first + r * kTextProjectRowLines;
            if (!AddSheetArea(*unit, (*lines)[row + 1], (*lines)[row + 2], (*lines)[row + 3],
                              entry.area))
                return false;
        }
    }
    entry.price = *price;
    return true;
}

bool ReadBodrixEntry(const fs::path& path, ArchiveEntry& entry) {
    const std::optional<std::vector<std::string>> lines = ReadBodrixLines(path);
    if (!lines || lines->size() < 2) return false;
    const std::optional<double> price = ParseDecimal((*lines)[1]);
    if (!price) return false;
    // The records are walked as the loader walks them, so a sheet after a part row is found.
    const std::optional<std::vector<BodrixRecord>> records = BodrixRecords(*lines);
    if (!records) return false;
    entry.area = 0;
    for (const BodrixRecord& record : *records) {
        if (!record.sheet) continue;
        // Values: column 0, length, width, quantity, description.
        if (!AddSheetArea(1, (*lines)[record.first + 1], (*lines)[record.first + 2],
                          (*lines)[record.first + 3], entry.area))
            return false;
    }
    entry.price = *price;
    return true;
}

// Matches a name against a pattern with "*" and "?", letter case ignored.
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
    return p == pattern.size();
}

// Characters of a UTF-8 text, so that padded columns line up in a fixed-pitch font.
size_t CharacterCount(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string Padded(std::string text, size_t width, char fill) {
    const size_t count = CharacterCount(text);
    if (count < width) text.append(width - count, fill);
    return text;
}

std::string Trim(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

ArchiveRead ReadArchiveEntry(const fs::path& path) {
    ArchiveRead read;
    {
        std::error_code ec;
        std::ifstream probe(path, std::ios::binary);
        if (!probe || !fs::is_regular_file(path, ec)) {
            read.error = kTextArchiveCannotOpen;
            return read;
        }
    }
    bool ok = false;
    switch (DetectProjectFileFormat(path)) {
        case ProjectFileFormat::ProjectDocument:
            // An .xml exchange file is not an archive entry.
            read.entry.kind = ArchiveKind::ProjectDocument;
            ok = Lower(path.extension().string()) == ".trp" && ReadDocumentEntry(path, read.entry);
            break;
        case ProjectFileFormat::TextProject:
            read.entry.kind = ArchiveKind::TextProject;
            ok = ReadTextProjectEntry(path, read.entry);
            break;
        case ProjectFileFormat::Bodrix:
            read.entry.kind = ArchiveKind::Bodrix;
            ok = ReadBodrixEntry(path, read.entry);
            break;
        case ProjectFileFormat::Unknown:
            break;
    }
    if (!ok) read.error = kTextArchiveUnreadable;
    return read;
}

bool ArchiveNameMatches(std::string_view name, std::string_view filter) {
    const std::string stem = "*" + std::string(filter) + "*";
    return WildcardMatch(name, stem + ".bdx") || WildcardMatch(name, stem + ".trp");
}

std::vector<std::string> ArchiveFileNames(const fs::path& folder, std::string_view filter) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (ArchiveNameMatches(name, filter)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = Lower(a), lb = Lower(b);
        return la != lb ? la < lb : a < b;
    });
    if (names.size() > kMaxArchiveRows) names.resize(kMaxArchiveRows);
    return names;
}

ArchiveRow ArchiveRowOf(const std::string& name, const ArchiveRead& read, AreaStyle style,
                        const TextLookup& text) {
    ArchiveRow row;
    row.name = name;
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
    } else {
        // The amount is the area as shown times the price.
        const double shown = ParseDecimal(FormatArea(e.area, style, false)).value_or(0.0);
        row.price = FormatFixed(e.price, 2, 1);
        row.total = FormatFixed(shown * e.price, 2, 1);
    }
    return row;
}

ArchiveList ListArchive(const fs::path& folder, std::string_view filter, AreaStyle style,
                        const TextLookup& text) {
    ArchiveList list;
    for (const std::string& name : ArchiveFileNames(folder, filter))
        list.rows.push_back(ArchiveRowOf(name, ReadArchiveEntry(folder / name), style, text));
    std::vector<std::string> totals;
    for (const ArchiveRow& row : list.rows)
        if (row.read) totals.push_back(row.total);
    list.grandTotal = ArchiveGrandTotal(totals);
    return list;
}

std::optional<std::string> ArchivePriceEdited(std::string_view areaText,
                                              std::string_view priceText) {
    const std::optional<double> area = ParseDecimal(areaText.substr(0, areaText.find(' ')));
    const std::optional<double> price =
        Trim(priceText).empty() ? std::optional<double>(0.0) : ParseDecimal(priceText);
    if (!area || !price) return std::nullopt;
    return FormatFixed(*area * *price, 2, 2);
}

std::string ArchiveGrandTotal(const std::vector<std::string>& totals) {
    double sum = 0;
    for (const std::string& total : totals)
        if (const std::optional<double> value = ParseDecimal(total)) sum += *value;
    return FormatFixed(sum, 2, 0, true);
}

std::string FormatFixed(double value, int decimals, int integerDigits, bool grouped) {
    if (!std::isfinite(value)) return value != value ? "NAN" : (value > 0 ? "INF" : "-INF");
    decimals = std::clamp(decimals, 0, 15);
    // The exact decimal expansion, rounded half away from zero below.
    char buffer[400];
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::fixed, decimals + 30);
    std::string digits(buffer, res.ptr);
    const size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = digits.substr(point + 1);
    const bool up = fraction[static_cast<size_t>(decimals)] >= '5';
    fraction.resize(static_cast<size_t>(decimals));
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
    const bool zero =
        std::all_of(whole.begin(), whole.end(), [](char c) { return c == '0'; }) &&
        std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
    // Leading zeros go, down to the integer digits the format asks for.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    if (whole.size() < static_cast<size_t>(integerDigits))
        whole.insert(0, static_cast<size_t>(integerDigits) - whole.size(), '0');
    if (grouped)
        for (size_t i = whole.size(); i > 3; i -= 3) whole.insert(i - 3, ",");
    std::string out = value < 0 && !zero ? "-" : "";
    out += whole;
    if (decimals > 0) out += "." + fraction;
    return out;
}

ArchiveColumns ArrangeArchiveColumns(int gridWidth, const int headingWidths[3]) {
    ArchiveColumns c;
    const double w = gridWidth - 22;
    const double shares[4] = {0.6, 0.15, 0.1, 0.15};
    for (int i = 0; i < 4; ++i) c.widths[i] = static_cast<int>(shares[i] * w);
    int left = 0;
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
    lines.push_back(text(kTextArchiveFolder) + folder + text(kTextArchiveDate) + date);
    lines.push_back(" ");
    lines.push_back(text(kTextArchiveHeading));
    lines.push_back(std::string(83, '-') + " ");
    for (const ArchiveRow& row : rows) {
        lines.push_back(Padded(Trim(row.name), 50, '-') + " " + Padded(Trim(row.area), 10, ' ') +
                        " " + Padded(Trim(row.price), 10, ' ') + " " +
                        Padded(Trim(row.total), 10, ' '));
    }
    return lines;
}

bool PrintArchiveList(PrintTarget& target, const std::vector<std::string>& lines,
                      const std::string& title) {
    target.SetOrientation(Orientation::Portrait);
    if (!target.BeginDoc(title)) return false;
    target.SetFont(Font{"Courier New", 10, false});
    target.SetTextColor(kBlack);
    // Half an inch of margin on every side keeps the text off the printer's unprintable edge.
    const int left = target.DpiX() / 2;
    const int top = target.DpiY() / 2;
    const int bottom = target.PageHeight() - top;
    const int lineHeight = std::max(1, target.TextHeight("Ag"));
    int y = top;
    for (const std::string& line : lines) {
        if (y + lineHeight > bottom && y > top) {
            target.NewPage();
            y = top;
        }
        target.TextOut(left, y, line);
        y += lineHeight;
    }
    target.EndDoc();
    return true;
}

}  // namespace trimora
