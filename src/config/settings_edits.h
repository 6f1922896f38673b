// What the settings dialog does to the settings, without the window: the length fields with
// their remembered text and the price fields.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "config/band_table.h"
#include "config/settings.h"
#include "core/length_units.h"
#include "core/text_numbers.h"

namespace trimora {

// The five length fields, in the order the dialog fills them.
enum class SettingsLengthField { testera, minviska, minviska2, defwidth, defheight };
inline constexpr std::array<SettingsLengthField, 5> kSettingsLengthFields = {
    SettingsLengthField::testera, SettingsLengthField::minviska, SettingsLengthField::minviska2,
    SettingsLengthField::defwidth, SettingsLengthField::defheight};

// The control's objectName.
std::string_view SettingsLengthFieldName(SettingsLengthField field);
Tenths SettingsLengthValue(const Settings& settings, SettingsLengthField field);
// The field's text in the unit.
std::string SettingsLengthText(const Settings& settings, SettingsLengthField field,
                               LengthUnit unit);

struct LengthFieldOutcome {
    std::string text;  // what the field shows now
    int error = 0;     // an error box: the length check's language text; the text is restored
    int warning = 0;   // a warning box (296): the canonical text cannot be a setting
    bool changed = false;
};

// Leaving a length field (or Enter in it): the text is checked in the unit. A rejected text
// gives the check's error and the text the field had when it was entered; an accepted one is
// canonicalised and becomes the setting, unless it cannot be read as a length or is beyond
// what the setting holds (the kerf is at most 6553.5 mm), which warns with 296.
LengthFieldOutcome LeaveSettingsLengthField(Settings& settings, SettingsLengthField field,
                                            std::string_view text, std::string_view remembered,
                                            LengthUnit unit);

// The board trim fields TrimLength (ends false: the edges along the length) and TrimWidth
// (ends true), read and left like the length fields above; a trim beyond kMaxBoardTrim warns
// with 296 and keeps the setting.
std::string TrimFieldText(const Settings& settings, bool ends, LengthUnit unit);
LengthFieldOutcome LeaveTrimField(Settings& settings, bool ends, std::string_view text,
                                  std::string_view remembered, LengthUnit unit);

// cena1 and cena2 as the dialog fills them: general format, at most 6 significant digits.
std::string PriceFieldText(float price);

struct PriceOutcome {
    bool changed = false;
    int warning = 0;                  // 296 when the text is no number
    std::optional<std::string> text;  // the field's text put back after a warning
};

// Every change of a price field: a decimal number (full stop) becomes the price; anything
// else warns with 296 and puts the current price back (its shortest decimal form). An empty
// field, or only a sign or a point, is a number still being typed and changes nothing.
PriceOutcome ChangePriceField(float& price, std::string_view text);

// The warning of one table after a unit change: its language text (293, 294 or 295), then
// on a line of its own the text kTextCellsKept and the number of cells.
std::string CellsKeptWarning(std::string_view tableText, std::string_view countText, int count);

}  // namespace trimora
