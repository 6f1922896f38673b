// The two older line-based formats the program still reads (nothing writes them): the older
// text project (.trp starting with its header "TRIMORA 1.5") and the Bodrix file (.bdx).
// Both readers check the whole file before they store anything, so a damaged file leaves the
// project as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/length_units.h"
#include "core/project.h"
#include "files/project_document.h"

namespace trimora {

// The header line of the older text projects whose part rows have eight lines each; every
// other header has the eighteen-line part rows.
inline constexpr char kTextProjectHeader[] = "TRIMORA 1.5";

// The older program's own files stay far below these; larger files are refused unread.
inline constexpr std::uintmax_t kMaxTextProjectBytes = 16u << 20;
inline constexpr size_t kMaxTextProjectLines = 1000000;
// A Bodrix file holds at most this many (20-character) lines.
inline constexpr size_t kMaxBodrixLines = 10000;
inline constexpr size_t kBodrixPieceLength = 20;
// Every line of a Bodrix file can be split into pieces of 20 characters, so a file within the
// line limit is never larger than this.
inline constexpr std::uintmax_t kMaxBodrixBytes = kMaxBodrixLines * (kBodrixPieceLength + 2);

// The lines of an older text project, split at any line end (CR LF, LF or CR) and otherwise
// unchanged. Unset when the file cannot be read or is beyond the limits above.
std::optional<std::vector<std::string>> ReadTextProjectLines(const std::filesystem::path& path);

// The lines of a Bodrix file: each line cut into pieces of at most 20 characters (a longer
// line goes on as the next line), every piece trimmed of surrounding blanks. Unset when the
// file cannot be read, is larger than kMaxBodrixBytes or has more than kMaxBodrixLines.
std::optional<std::vector<std::string>> ReadBodrixLines(const std::filesystem::path& path);

// The keyed value of an older text project: the line after the first line that equals the key
// exactly (case and blanks count); "0" when no line equals it, "" when the key is the last
// line.
std::string FindTextValue(const std::vector<std::string>& lines, std::string_view key);

// The position of the first line that equals the key exactly.
std::optional<size_t> FindTextLine(const std::vector<std::string>& lines, std::string_view key);

// One record of a Bodrix file: a sheet row ("tab_1" and six lines) or a part row (a marker
// and eight lines).
struct BodrixRecord {
    bool sheet = false;
    size_t first = 0;  // the line of its first value (after the marker)
};

// The records from line 4 on, walked as the loader walks them. Unset when a record is cut off
// by the end of the file.
std::optional<std::vector<BodrixRecord>> BodrixRecords(const std::vector<std::string>& lines);

// Reads an older text project into the project. Details and statistics are always read, the
// rows are appended after the current ones (the load has emptied the tables unless it adds);
// the layouts are read unless `add` or settings.loadSema, the report and the bill unless `add`
// or settings.loadReport. Layouts that were not read leave the result empty. Returns the
// file's unit, or -1 when the file is damaged; then nothing was changed.
LengthUnit ReadTextProject(const std::filesystem::path& path, bool add, Project& project,
                           ProjectTexts& texts, const ProjectDocumentSettings& settings,
                           bool& layoutsDropped);

// Appends the rows of a Bodrix file to the tables and returns its unit (1, centimetres), or -1
// when the file is damaged; then nothing was changed. The rows replace what the earlier
// result was computed for, so the result and its statistics are emptied.
LengthUnit ReadBodrixFile(const std::filesystem::path& path, Project& project, ProjectTexts& texts,
                          bool& layoutsDropped);

}  // namespace trimora
