// Dates and times on printouts, written with the user's date format (DateFormat).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trimora {

struct DateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The local time of day.
DateTime LocalNow();

inline constexpr std::string_view kDefaultDateFormat = "dd/mm/yyyy";

// Format letters, case-insensitive: d dd (day), m mm (month, or minutes right after an hour),
// yy yyyy, h hh, n nn (minutes), s ss; text in single or double quotes is copied as it is,
// as is every character that is not a letter. Unset for a format that cannot be read (an
// unknown letter, an unclosed quote, an absurd length).
std::optional<std::string> TryFormatDateTime(std::string_view format, const DateTime& when);

// As above; a format that cannot be read falls back to "dd/mm/yyyy".
std::string FormatDateTime(std::string_view format, const DateTime& when);

// The date and time line of the cover and the page header: the date format followed by
// " - " and the time as hh:mm.
std::string PrintedDateTime(std::string_view dateFormat, const DateTime& when);

}  // namespace trimora
