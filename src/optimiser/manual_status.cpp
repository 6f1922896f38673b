// The status and field texts of the manual page.
#include "optimiser/manual_search.h"

#include <cmath>
#include <limits>

#include "core/number_format.h"
#include "core/tables.h"

namespace trimora {

// Generation 12 with a list of 300 gives text4 + "12 M300".
std::string GenerationStatus(std::string_view text4, int32_t generation, int32_t listSize) {
    return std::string(text4) + std::to_string(generation) + " M" + std::to_string(listSize);
}

std::string CombinationsStatus(std::string_view text5, int32_t allCount) {
    return std::string(text5) + std::to_string(allCount);
}

// Fields are not zero-padded: 0 h, 5 min, 7 s and 42 ms give "T(0:5:7-42)".
std::string ElapsedStatus(const ElapsedTime& e) {
    return "T(" + std::to_string(e.hours) + ":" + std::to_string(e.minutes) + ":" +
           std::to_string(e.seconds) + "-" + std::to_string(e.milliseconds) + ")";
}

std::string YieldStatus(std::string_view text34, int32_t yield) {
    return std::string(text34) + std::to_string(yield) + " %";
}

std::string PiecesStatus(std::string_view text35, int32_t pieces, std::string_view text9,
                         int32_t remaining) {
    return std::string(text35) + std::to_string(pieces) + std::string(text9) +
           std::to_string(remaining);
}

// Sounds only when enabled and the minutes field is 0 with more than 5 seconds.
bool EndSoundWanted(bool zvuk, const ElapsedTime& elapsed) {
    return zvuk && elapsed.minutes == 0 && elapsed.seconds > 5;
}

std::optional<float> ParseManualAlpha(std::string_view text) {
    const std::optional<double> value = ParseDecimal(text);
    // Values beyond float range are rejected, so the narrowing cast stays finite.
    if (!value || std::abs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*value);
}

std::optional<int32_t> ParseTargetYield(std::string_view text) {
    return ParseQuantity(text);
}

// Unparsable text gives nullopt. Otherwise the result is the text of the value plus step.
std::optional<std::string> StepAlphaText(std::string_view text, double step) {
    const std::optional<double> value = ParseDecimal(text);
    if (!value) return std::nullopt;
    return FloatToText(*value + step);
}

}  // namespace trimora
