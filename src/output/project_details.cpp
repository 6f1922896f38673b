/*
 * Counts and cuts UTF-8 text by characters, taking every byte that is not a continuation byte as
 * the start of one. It also moves the three address lines of ProjectDetails into a list of memo
 * lines and back. LimitedDetails runs LimitText on each capped field with that field's limit
 * constant.
 */
#include "output/project_details.h"

namespace trimora {

namespace {

// A continuation byte has its top two bits set to 10. Every other byte starts a character, so each
// lead byte of a malformed sequence still counts as one character.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

int CharacterCount(std::string_view text) {
    int count = 0;
    for (char c : text)
        if (!IsContinuation(static_cast<unsigned char>(c))) ++count;
    return count;
}

std::string LimitText(std::string_view text, int maxChars) {
    // A limit of 0 or below returns the text whole, which matches the header's 0 for no limit.
    if (maxChars <= 0) return std::string(text);
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(text[i]))) continue;
        // The cut falls at the byte where character maxChars + 1 begins. For "héllo" with maxChars
        // 2, 'é' takes bytes 1 and 2, so the cut lands at index 3 and gives "hé".
        if (count == maxChars) return std::string(text.substr(0, i));
        ++count;
    }
    return std::string(text);
}

std::vector<std::string> AddressMemoLines(const ProjectDetails& details) {
    std::vector<std::string> lines;
    for (const std::string* line : {&details.address1, &details.address2, &details.address3})
        if (!line->empty()) lines.push_back(*line);
    return lines;
}

void SetAddressFromMemo(ProjectDetails& details, const std::vector<std::string>& memoLines) {
    std::string* address[kAddressLines] = {&details.address1, &details.address2, &details.address3};
    for (size_t k = 0; k < kAddressLines; ++k)
        *address[k] = k < memoLines.size() ? memoLines[k] : std::string();
}

ProjectDetails LimitedDetails(const ProjectDetails& details) {
    ProjectDetails out = details;
    out.coverTitle = LimitText(details.coverTitle, kCoverTitleMax);
    out.author = LimitText(details.author, kAuthorMax);
    out.clientName = LimitText(details.clientName, kClientNameMax);
    out.clientSurname = LimitText(details.clientSurname, kClientSurnameMax);
    out.clientPhone = LimitText(details.clientPhone, kClientPhoneMax);
    out.clientNote = LimitText(details.clientNote, kClientNoteMax);
    return out;
}

}  // namespace trimora
