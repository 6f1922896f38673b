/*
 * Formats a DateTime by a user's format string. TryFormatDateTime walks the format once, copying
 * quoted text and non-letters and turning each run of one letter into a field. It gives no text
 * for a format it cannot read. FormatDateTime and PrintedDateTime then fall back to
 * kDefaultDateFormat, which always reads. LocalNow reads the system clock as local time.
 */
#include "output/date_format.h"

#include <cctype>
#include <ctime>

namespace trimora {

namespace {

// Longer formats are refused outright.
constexpr size_t kLongestFormat = 200;

// Gives the absolute value padded with leading zeros to at least `digits` digits; longer numbers
// are not cut. Padded(7, 2) gives "07", and Padded(2024, 2) gives "2024".
std::string Padded(int value, int digits) {
    std::string text = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return text;
}

}  // namespace

DateTime LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is the POSIX thread-safe form of localtime.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::optional<std::string> TryFormatDateTime(std::string_view format, const DateTime& when) {
    if (format.size() > kLongestFormat) return std::nullopt;
    std::string out;
    bool afterHour = false;  // "m" right after an hour means minutes
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // The quoted text runs to the next quote of the same kind, and an unclosed quote makes the
        // format unreadable.
        if (c == '\'' || c == '"') {
            const size_t close = format.find(c, i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            out.append(format.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            out += c;
            ++i;
            continue;
        }
        // A run counts repeats of the same letter regardless of case, so "Dd" is one run of two.
        size_t run = 1;
        while (i + run < format.size() &&
               std::tolower(static_cast<unsigned char>(format[i + run])) == letter)
            ++run;
        // Runs of two or more pad to two digits; a single letter writes the number without
        // padding.
        const int digits = run >= 2 ? 2 : 1;
        bool hour = false;
        switch (letter) {
            case 'd':
                if (run > 2) return std::nullopt;
                out += Padded(when.day, digits);
                break;
            case 'm':
                if (run > 2) return std::nullopt;
                out += Padded(afterHour ? when.minute : when.month, digits);
                break;
            case 'y':
                // A run of up to two letters writes the two-digit year; three or more letters
                // write it as four digits.
                out += run <= 2 ? Padded(when.year % 100, 2) : Padded(when.year, 4);
                break;
            case 'h':
                if (run > 2) return std::nullopt;
                out += Padded(when.hour, digits);
                hour = true;
                break;
            case 'n':
                if (run > 2) return std::nullopt;
                out += Padded(when.minute, digits);
                break;
            case 's':
                if (run > 2) return std::nullopt;
                out += Padded(when.second, digits);
                break;
            default:
                return std::nullopt;
        }
        // afterHour is reset only by letter runs, not by quotes or other characters, so in "hh:mm"
        // the ':' keeps "mm" as minutes.
        afterHour = hour;
        i += run;
    }
    return out;
}

std::string FormatDateTime(std::string_view format, const DateTime& when) {
    if (std::optional<std::string> text = TryFormatDateTime(format, when)) return *text;
    // The fallback is dereferenced directly: "dd/mm/yyyy" reads as day, month and four-digit year.
    return *TryFormatDateTime(kDefaultDateFormat, when);
}

std::string PrintedDateTime(std::string_view dateFormat, const DateTime& when) {
    // Only the user's part can be unreadable; the time part is always the program's own.
    std::optional<std::string> date = TryFormatDateTime(dateFormat, when);
    if (!date) date = TryFormatDateTime(kDefaultDateFormat, when);
    // The blanks outside the quotes are copied too, so hour 9 and minute 5 add "  -  09:05 " after
    // the date.
    return *date + *TryFormatDateTime(" ' - ' hh:mm ", when);
}

}  // namespace trimora
