// The label settings file Config/trmxlabels.xml: the label sheet styles and the content of the
// three label classes. The program never creates the file from nothing; it is shipped with
// the program and changed in place, so content it does not know survives a save. A save
// goes through a temporary file beside it that replaces the file only once complete.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/program_folder.h"
#include "core/text_numbers.h"

namespace trimora {

// A file larger than this is refused as damaged; a real one is a few kilobytes.
inline constexpr std::uintmax_t kMaxLabelFileBytes = 1024 * 1024;
// More styles than this make the file damaged.
inline constexpr int kMaxLabelStyles = 1000;

// Label units: 0 mm, 1 cm, 2 inch.
inline constexpr int kLabelUnitCount = 3;
std::string_view LabelUnitText(int unit);  // "mm", "cm", "inch"; empty outside 0..2

// The text converted from one label unit to another, rounded to three decimals and written
// as the shortest decimal text. Equal units give the text back unchanged, as does a unit
// outside 0..2; nullopt when the text is not a number (and the units differ).
std::optional<std::string> ConvertLabelLength(std::string_view text, int fromUnit, int toUnit);

// One label sheet style. Lengths stay the texts of the file.
struct LabelStyle {
    std::string Name;
    int SizeUnit = 0;
    std::string SizeWidth = "0";   // label height (vertical)
    std::string SizeLength = "0";  // label length (horizontal)
    int MarginUnit = 0;
    std::string MarginLeft = "0", MarginRight = "0", MarginTop = "0", MarginBottom = "0";
    int GutterUnit = 0;
    std::string GutterHorizontal = "0";  // between labels of a row
    std::string GutterVertical = "0";    // between rows
    int32_t LayoutRows = 1;
    int32_t LayoutColumns = 1;
    friend bool operator==(const LabelStyle&, const LabelStyle&) = default;
};

// The three label classes, numbered 1, 2, 3 in the dialogs.
enum class LabelClass { Parts = 0, UsedSheets = 1, Offcuts = 2 };
inline constexpr int kLabelClassCount = 3;
std::string_view LabelClassElement(LabelClass c);  // "Part", "UsedTable", "Offcut"

// The text lines of a label. Material came last and is printed after Name (see
// kLabelItemOrder); a file without it leaves it off.
enum class LabelItemKind {
    Size,
    Name,
    Company,
    Project,
    Author,
    Client,
    Address,
    Phone,
    Note,
    Date,
    Material
};
inline constexpr int kLabelItemCount = 11;
std::string_view LabelItemElement(LabelItemKind k);  // "Size", "Name", ...

// The items in print order, the order the content dialog lists them in too.
inline constexpr std::array<LabelItemKind, kLabelItemCount> kLabelItemOrder = {
    LabelItemKind::Size,    LabelItemKind::Name,   LabelItemKind::Material, LabelItemKind::Company,
    LabelItemKind::Project, LabelItemKind::Author, LabelItemKind::Client,   LabelItemKind::Address,
    LabelItemKind::Phone,   LabelItemKind::Note,   LabelItemKind::Date};

inline constexpr int kMinLabelFontSize = 5;
inline constexpr int kMaxLabelFontSize = 20;
int ClampLabelFontSize(int64_t size);

struct LabelItem {
    bool output = false;
    bool bold = false;
    int fontsize = 8;  // points as stored; the dialog shows it clamped to 5..20
    std::string text;  // leading text
    friend bool operator==(const LabelItem&, const LabelItem&) = default;
};

// Where a label's QR code sits: in one of its corners, 1 mm inside its edges.
enum class QrPlace { TopRight = 0, BottomRight = 1, TopLeft = 2, BottomLeft = 3 };
inline constexpr int kQrPlaceCount = 4;
inline constexpr int kMinQrSize = 8;  // millimetres; smaller codes do not scan reliably
inline constexpr int kMaxQrSize = 100;
inline constexpr int kDefaultQrSize = 20;

// The optional QR code of a class (element Qr of the class, attributes output, size in
// millimetres and place 0..3). A file without the element prints no code.
struct LabelQr {
    bool output = false;
    int size = kDefaultQrSize;
    QrPlace place = QrPlace::TopRight;
    friend bool operator==(const LabelQr&, const LabelQr&) = default;
};

// The content settings of one class. The class's output switch belongs to the print dialog.
struct LabelClassContent {
    bool border = false;
    std::array<LabelItem, kLabelItemCount> items{};
    LabelQr qr;
    friend bool operator==(const LabelClassContent&, const LabelClassContent&) = default;
};

// Booleans are True and False in any case; a number is false when 0 and true otherwise.
std::optional<bool> ParseLabelBool(std::string_view text);

// The file as it was shipped, for a program folder whose file is missing or damaged.
std::string_view DefaultLabelSettingsXml();

std::filesystem::path LabelSettingsPath(const std::filesystem::path& programFolder);

// Puts the shipped content in place of a missing or damaged file (the user's copy), only when
// the user asked for it: 0 or kTextLabelFileNotWritten.
int RestoreDefaultLabelSettings(const UserFile& file);

// One opened label settings file. Open checks the whole file once: every style the count
// names and every class and item of the content section must be readable, so the accessors
// below never meet a half-readable document.
class LabelSettingsFile {
public:
    LabelSettingsFile();
    ~LabelSettingsFile();
    LabelSettingsFile(LabelSettingsFile&&) noexcept;
    LabelSettingsFile& operator=(LabelSettingsFile&&) noexcept;

    // 0, or kTextLabelFileDamaged for a missing, oversized, unparsable or incomplete file.
    // Reads the user's copy when there is one; Save writes the user's copy.
    int Open(const UserFile& file);
    int OpenText(std::string_view xml);
    // Saves as the user's copy of the file it was opened from: 0 or kTextLabelFileNotWritten.
    int Save() const;
    std::string Serialize() const;

    int StyleCount() const;
    // The active style, 0 when the attribute points outside the list.
    int Active() const;
    std::vector<std::string> StyleNames() const;
    // The style at this position, nullopt outside the list.
    std::optional<LabelStyle> Style(int index) const;
    // The first style of this name.
    std::optional<int> FindStyle(std::string_view name) const;

    // Writes the values of the style at index (its name stays); false outside the list.
    bool SetStyle(int index, const LabelStyle& style);
    bool SetActive(int index);
    // Appends a style with mm units, zero lengths and one row and column; it becomes active.
    void AddStyle(const std::string& name);
    // Removes the style; the first style becomes active. Refused when it is the last one.
    bool DeleteStyle(int index);

    LabelClassContent Content(LabelClass c) const;
    void SetContent(LabelClass c, const LabelClassContent& content);
    bool Output(LabelClass c) const;
    void SetOutput(LabelClass c, bool output);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    UserFile file_;
};

}  // namespace trimora
