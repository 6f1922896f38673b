/*
 * Turns settings-dialog edits into changes of a Settings value. Length fields are checked with
 * NormalizeLengthText and parsed with ParseLength in the current unit, then range-checked and
 * stored in Tenths. Price fields are parsed as decimals and must fit a float. Each Leave or Change
 * function fills an outcome with the text the field should show, any error or warning number, and
 * whether the setting changed. The caller passes the text the field held on entry, so a rejected
 * entry can be put back.
 */
#include "config/settings_edits.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "core/number_format.h"
#include "core/tables.h"
#include "core/text_numbers.h"

namespace trimora {

std::string_view SettingsLengthFieldName(SettingsLengthField field) {
    switch (field) {
        case SettingsLengthField::testera:
            return "testera";
        case SettingsLengthField::minviska:
            return "minviska";
        case SettingsLengthField::minviska2:
            return "minviska2";
        case SettingsLengthField::defwidth:
            return "defwidth";
        case SettingsLengthField::defheight:
            return "defheight";
    }
    // A value outside the enum gets an empty name.
    return {};
}

Tenths SettingsLengthValue(const Settings& settings, SettingsLengthField field) {
    switch (field) {
        case SettingsLengthField::testera:
            return settings.Testera;
        case SettingsLengthField::minviska:
            return settings.Visak;
        case SettingsLengthField::minviska2:
            return settings.Visak2;
        case SettingsLengthField::defwidth:
            return settings.DefSheetWidth;
        case SettingsLengthField::defheight:
            return settings.DefSheetHeight;
    }
    // A value outside the enum reads as 0.
    return 0;
}

std::string SettingsLengthText(const Settings& settings, SettingsLengthField field,
                               LengthUnit unit) {
    return FormatLength(SettingsLengthValue(settings, field), unit);
}

namespace {

// Negative lengths are refused for every field. Testera is a uint16_t, so 65536 Tenths (6553.6 mm)
// is refused, while the int32 fields take any non-negative value.
bool SetLength(Settings& settings, SettingsLengthField field, Tenths value) {
    if (value < 0) return false;
    switch (field) {
        case SettingsLengthField::testera:
            if (value > std::numeric_limits<uint16_t>::max()) return false;
            settings.Testera = static_cast<uint16_t>(value);
            return true;
        case SettingsLengthField::minviska:
            settings.Visak = value;
            return true;
        case SettingsLengthField::minviska2:
            settings.Visak2 = value;
            return true;
        case SettingsLengthField::defwidth:
            settings.DefSheetWidth = value;
            return true;
        case SettingsLengthField::defheight:
            settings.DefSheetHeight = value;
            return true;
    }
    return false;
}

std::string ShortestFloat(float value) {
    char buffer[32];
    // Without a format argument, to_chars writes the shortest text that reads back as the same
    // float, and that always fits in 32 bytes.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The text of a length field being left, canonicalised into outcome.text, and its value; or
// nullopt with the check's error and the text the field had when it was entered.
std::optional<Tenths> ReadLengthField(std::string_view text, std::string_view remembered,
                                      LengthUnit unit, LengthFieldOutcome& outcome) {
    const NormalizedLength normalized = NormalizeLengthText(text, unit);
    // Here the field goes back to its remembered entry text. After a successful check it shows the
    // canonical text, even when ParseLength then yields nothing: error stays 0 and nothing
    // changes.
    if (normalized.error != 0) {
        outcome.error = normalized.error;
        outcome.text = std::string(remembered);
        return std::nullopt;
    }
    outcome.text = normalized.text;
    return ParseLength(unit, normalized.text);
}

}  // namespace

std::string TrimFieldText(const Settings& settings, bool ends, LengthUnit unit) {
    return FormatLength(ends ? settings.TrimWidth : settings.TrimLength, unit);
}

LengthFieldOutcome LeaveTrimField(Settings& settings, bool ends, std::string_view text,
                                  std::string_view remembered, LengthUnit unit) {
    LengthFieldOutcome outcome;
    const std::optional<Tenths> value = ReadLengthField(text, remembered, unit, outcome);
    if (!value) return outcome;
    // A trim outside 0..kMaxBoardTrim (1000 Tenths) puts the current trim's text back.
    // LeaveSettingsLengthField instead leaves the canonical typed text in the field.
    if (*value < 0 || *value > kMaxBoardTrim) {
        outcome.warning = kTextNotAValidValue;
        outcome.text = TrimFieldText(settings, ends, unit);
        return outcome;
    }
    (ends ? settings.TrimWidth : settings.TrimLength) = *value;
    outcome.changed = true;
    return outcome;
}

LengthFieldOutcome LeaveSettingsLengthField(Settings& settings, SettingsLengthField field,
                                            std::string_view text, std::string_view remembered,
                                            LengthUnit unit) {
    LengthFieldOutcome outcome;
    const std::optional<Tenths> value = ReadLengthField(text, remembered, unit, outcome);
    if (!value) return outcome;
    if (!SetLength(settings, field, *value)) {
        outcome.warning = kTextNotAValidValue;
        return outcome;
    }
    outcome.changed = true;
    return outcome;
}

std::string PriceFieldText(float price) {
    return FormatGeneral(static_cast<double>(price), 6);
}

PriceOutcome ChangePriceField(float& price, std::string_view text) {
    PriceOutcome outcome;
    // These partial entries return an outcome with changed false, no warning and no text.
    if (text.empty() || text == "-" || text == "+" || text == "." || text == "-." || text == "+.")
        return outcome;
    const std::optional<double> number = ParseDecimal(text);
    // The negated comparison also catches NaN. For example, "1e39" is above float's maximum, so it
    // warns and shows the current price.
    if (!number || !(std::abs(*number) <= std::numeric_limits<float>::max())) {
        outcome.warning = kTextNotAValidValue;
        outcome.text = ShortestFloat(price);
        return outcome;
    }
    price = static_cast<float>(*number);
    outcome.changed = true;
    return outcome;
}

std::string CellsKeptWarning(std::string_view tableText, std::string_view countText, int count) {
    std::string text(tableText);
    text += '\n';
    text += countText;
    // A space separates the count text from the number unless one is already there. For example,
    // "Cells kept:" and 12 give "Cells kept: 12".
    if (!countText.empty() && countText.back() != ' ') text += ' ';
    text += std::to_string(count);
    return text;
}

}  // namespace trimora
