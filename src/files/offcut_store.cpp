/*
 * Keeps the shop's offcuts in one XML document in the user's data folder. ParseOffcutStore and
 * SerializeOffcutStore convert between that text and OffcutStoreData, and parsing refuses the
 * whole document at its first bad entry. Read loads the file without locking. Add and Move both go
 * through Update: it takes an exclusive flock on a sibling ".lock" file, reads the file again
 * under that lock, lets the change work on a copy and replaces the file atomically. The returned
 * data is therefore either the store as written or the store as read. Codes are "R-" plus at least
 * six digits, numbered from `next`.
 */
#include "files/offcut_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <limits>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "core/atomic_file.h"
#include "core/small_file.h"
#include "core/text_numbers.h"

namespace trimora {

namespace {

constexpr char kRoot[] = "trimora_offcuts";
constexpr char kEntry[] = "offcut";
constexpr std::string_view kCodePrefix = "R-";
// Codes have six digits or more; a store never reaches ten.
constexpr std::size_t kMaxCodeDigits = 9;
// The largest nine-digit number; `next` may be one beyond it, which means no further code can be
// given.
constexpr int64_t kMaxCodeNumber = 999999999;
// How long a change waits for another program to finish its own.
constexpr auto kLockWait = std::chrono::seconds(10);
// With kLockWait this gives about five hundred attempts before the store is reported busy.
constexpr auto kLockRetry = std::chrono::milliseconds(20);

// The whole text must be one decimal integer: empty text, a leading blank or '+', or trailing
// characters give nullopt. A leading '-' parses, so callers check the range themselves.
std::optional<int64_t> ParseWhole(std::string_view text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Letters are lowered one byte at a time, so only single-byte letters lose their case;
// OffcutsInStock uses this to compare materials.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower;
}

// An empty date is allowed and means no date. Otherwise only the yyyy-mm-dd shape is checked, so
// digits that make no real day still pass.
bool ValidDate(std::string_view date) {
    if (date.empty()) return true;
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
    for (std::size_t k : {0, 1, 2, 3, 5, 6, 8, 9})
        if (date[k] < '0' || date[k] > '9') return false;
    return true;
}

// Holds the store's lock file locked while it lives. The lock file stays: removing it would
// let a third program lock a new file while a second still holds the old one.
class StoreLock {
public:
    explicit StoreLock(const std::filesystem::path& file) {
        std::filesystem::path lock = file;
        lock += ".lock";
        // O_CLOEXEC keeps started child programs from inheriting the descriptor and holding the
        // lock. O_CREAT makes the lock file on first use.
        fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            unwritable_ = true;
            return;
        }
        const auto until = std::chrono::steady_clock::now() + kLockWait;
        // LOCK_NB lets the wait give up after kLockWait instead of blocking; an interrupted call
        // is simply tried again.
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            // Any other error, or the timeout, leaves the object neither locked nor unwritable,
            // which Update reports as a busy store.
            if ((errno != EWOULDBLOCK && errno != EINTR) ||
                std::chrono::steady_clock::now() >= until) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
            std::this_thread::sleep_for(kLockRetry);
        }
        locked_ = true;
    }
    ~StoreLock() {
        if (fd_ < 0) return;
        if (locked_) ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    bool Locked() const { return locked_; }
    // The lock file could not even be made: the folder cannot be written.
    bool Unwritable() const { return unwritable_; }

private:
    int fd_ = -1;
    bool locked_ = false;
    bool unwritable_ = false;
};

// 0 with the store's content (empty for a missing file), or kTextStoreDamaged.
int ReadStoreFile(const std::filesystem::path& file, OffcutStoreData& data) {
    std::error_code error;
    // Only a file that is surely absent counts as an empty store. If the check itself fails, the
    // read below is tried, and a failed read is reported as damage.
    if (!std::filesystem::exists(file, error) && !error) {
        data = {};
        return 0;
    }
    const std::optional<std::string> bytes = ReadSmallFile(file, kMaxStoreBytes);
    std::optional<OffcutStoreData> parsed =
        bytes ? ParseOffcutStore(*bytes) : std::optional<OffcutStoreData>();
    if (!parsed) return kTextStoreDamaged;
    data = std::move(*parsed);
    return 0;
}

}  // namespace

std::string_view OffcutStateName(OffcutState state) {
    switch (state) {
        case OffcutState::InStock:
            return "stock";
        case OffcutState::Reserved:
            return "reserved";
        case OffcutState::Used:
            return "used";
    }
    // Reached only by a value outside the three named states.
    return "stock";
}

std::optional<OffcutState> ParseOffcutState(std::string_view name) {
    for (OffcutState state : {OffcutState::InStock, OffcutState::Reserved, OffcutState::Used})
        if (name == OffcutStateName(state)) return state;
    return std::nullopt;
}

// Exactly three moves are allowed, so Used is final and a move to the same state is refused.
bool MayMoveOffcut(OffcutState from, OffcutState to) {
    return (from == OffcutState::InStock && to == OffcutState::Reserved) ||
           (from == OffcutState::Reserved && to == OffcutState::Used) ||
           (from == OffcutState::Reserved && to == OffcutState::InStock);
}

// Pads to six digits, e.g. 123 gives "R-000123"; 1234567 gives "R-1234567" unpadded.
std::string OffcutCode(int64_t number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
    return std::string(kCodePrefix) + digits;
}

std::optional<int64_t> OffcutCodeNumber(std::string_view code) {
    if (code.substr(0, kCodePrefix.size()) != kCodePrefix) return std::nullopt;
    const std::string_view digits = code.substr(kCodePrefix.size());
    if (digits.size() < 6 || digits.size() > kMaxCodeDigits) return std::nullopt;
    for (char ch : digits)
        if (ch < '0' || ch > '9') return std::nullopt;
    const std::optional<int64_t> number = ParseWhole(digits);
    // Writing the number back must give the same text, so a code with extra leading zeros is
    // refused; e.g. "R-0001234" reads 1234 but OffcutCode(1234) is "R-001234". "R-000000" is
    // refused as below 1.
    if (!number || *number < 1 || OffcutCode(*number) != code) return std::nullopt;
    return number;
}

std::optional<OffcutStoreData> ParseOffcutStore(std::string_view xml) {
    // The size is checked before parsing, so an oversized text is never handed to the parser.
    if (xml.size() > kMaxStoreBytes) return std::nullopt;
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8))
        return std::nullopt;
    const pugi::xml_node root = document.child(kRoot);
    if (!root) return std::nullopt;
    OffcutStoreData data;
    const std::optional<int64_t> next = ParseWhole(root.attribute("next").value());
    // A missing or unreadable `next` makes the whole store damaged, not empty.
    if (!next || *next < 1 || *next > kMaxCodeNumber + 1) return std::nullopt;
    data.next = *next;
    std::set<int64_t> numbers;
    for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
        // Comments, text and other non-element nodes between entries are passed over; only a
        // foreign element refuses the document.
        if (node.type() != pugi::node_element) continue;
        if (std::string_view(node.name()) != kEntry) return std::nullopt;
        if (data.offcuts.size() >= kMaxStoredOffcuts) return std::nullopt;
        StoredOffcut offcut;
        offcut.code = node.attribute("code").value();
        const std::optional<int64_t> number = OffcutCodeNumber(offcut.code);
        // A number already taken refuses the document, so codes stay unique within a store.
        if (!number || !numbers.insert(*number).second) return std::nullopt;
        const std::optional<int64_t> length = ParseWhole(node.attribute("length").value());
        const std::optional<int64_t> width = ParseWhole(node.attribute("width").value());
        if (!length || !width || *length < 1 || *width < 1 ||
            *length > std::numeric_limits<Tenths>::max() ||
            *width > std::numeric_limits<Tenths>::max())
            return std::nullopt;
        offcut.length = static_cast<Tenths>(*length);
        offcut.width = static_cast<Tenths>(*width);
        const std::optional<OffcutState> state = ParseOffcutState(node.attribute("state").value());
        if (!state) return std::nullopt;
        offcut.state = *state;
        // A missing attribute reads as an empty string, so these four fields are optional.
        offcut.material = node.attribute("material").value();
        offcut.project = node.attribute("project").value();
        offcut.date = node.attribute("date").value();
        offcut.holder = node.attribute("holder").value();
        if (!ValidDate(offcut.date)) return std::nullopt;
        // `next` is raised past every stored code, so a stored `next` that is too low cannot hand
        // out a code twice; e.g. next="5" with R-000007 stored gives 8.
        data.next = std::max(data.next, *number + 1);
        data.offcuts.push_back(std::move(offcut));
    }
    return data;
}

std::string SerializeOffcutStore(const OffcutStoreData& data) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRoot);
    // Written for readers of the file; ParseOffcutStore does not read it.
    root.append_attribute("version").set_value("1");
    root.append_attribute("next").set_value(std::to_string(data.next).c_str());
    for (const StoredOffcut& offcut : data.offcuts) {
        pugi::xml_node node = root.append_child(kEntry);
        node.append_attribute("code").set_value(offcut.code.c_str());
        // Lengths in tenths of a millimetre, the program's own unit.
        node.append_attribute("length").set_value(std::to_string(offcut.length).c_str());
        node.append_attribute("width").set_value(std::to_string(offcut.width).c_str());
        node.append_attribute("material").set_value(offcut.material.c_str());
        node.append_attribute("project").set_value(offcut.project.c_str());
        node.append_attribute("date").set_value(offcut.date.c_str());
        node.append_attribute("state").set_value(
            std::string(OffcutStateName(offcut.state)).c_str());
        node.append_attribute("holder").set_value(offcut.holder.c_str());
    }
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

std::vector<StoredOffcut> OffcutsInStock(const OffcutStoreData& data, std::string_view material,
                                         Tenths minLength, Tenths minWidth) {
    std::vector<StoredOffcut> found;
    const std::string wanted = Lower(material);
    for (const StoredOffcut& offcut : data.offcuts) {
        if (offcut.state != OffcutState::InStock) continue;
        if (!wanted.empty() && Lower(offcut.material) != wanted) continue;
        const Tenths longer = std::max(offcut.length, offcut.width);
        const Tenths shorter = std::min(offcut.length, offcut.width);
        // Orientation is ignored by comparing longer with longer and shorter with shorter. For
        // example, a 500 by 300 offcut matches a request of 250 by 400, since 500 ≥ 400 and 300 ≥
        // 250.
        if (longer < std::max(minLength, minWidth) || shorter < std::min(minLength, minWidth))
            continue;
        found.push_back(offcut);
    }
    return found;
}

std::string StoreMessageText(const StoreOutcome& outcome,
                             const std::function<std::string(int)>& languageText) {
    // Only the first "%1" is replaced. A text without it gets the subject appended after a blank,
    // when there is one.
    std::string text = languageText(outcome.messageText);
    if (const std::size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, outcome.subject);
    else if (!outcome.subject.empty())
        text += " " + outcome.subject;
    return text;
}

OffcutStore OffcutStore::InFolder(const std::filesystem::path& userDataFolder) {
    return OffcutStore(userDataFolder.empty() ? std::filesystem::path()
                                              : userDataFolder / "offcuts.xml");
}

StoreOutcome OffcutStore::Read() const {
    StoreOutcome outcome;
    outcome.subject = file_.string();
    // An empty path comes from InFolder with no folder; nothing is touched on disk.
    if (file_.empty()) {
        outcome.messageText = kTextStoreNoFolder;
        return outcome;
    }
    outcome.messageText = ReadStoreFile(file_, outcome.data);
    return outcome;
}

StoreOutcome OffcutStore::Update(
    const std::function<int(OffcutStoreData&, StoreOutcome&)>& change) {
    StoreOutcome outcome;
    outcome.subject = file_.string();
    if (file_.empty()) {
        outcome.messageText = kTextStoreNoFolder;
        return outcome;
    }
    std::error_code error;
    // A failure here is not reported itself; it shows up as an unwritable lock file just below.
    std::filesystem::create_directories(file_.parent_path(), error);
    const StoreLock lock(file_);
    if (!lock.Locked()) {
        outcome.messageText = lock.Unwritable() ? kTextStoreNotWritten : kTextStoreBusy;
        return outcome;
    }
    // Read under the lock: whatever another program saved before is kept.
    if ((outcome.messageText = ReadStoreFile(file_, outcome.data)) != 0) return outcome;
    // The change works on a copy, so a refusal returns the data exactly as read.
    OffcutStoreData changed = outcome.data;
    // A change reports refusal by returning a nonzero text. It may already have set
    // outcome.subject to name what it refused.
    if (const int refused = change(changed, outcome)) {
        outcome.messageText = refused;
        return outcome;
    }
    if (WriteFileAtomically(file_, SerializeOffcutStore(changed)) != FileWriteStatus::Written) {
        outcome.messageText = kTextStoreNotWritten;
        outcome.subject = file_.string();
        // The codes Add reported were never stored, and the subject reverts to the file because
        // the change may have set it to a code.
        outcome.codes.clear();
        return outcome;
    }
    outcome.data = std::move(changed);
    return outcome;
}

StoreOutcome OffcutStore::Add(std::vector<StoredOffcut> offcuts) {
    return Update([&](OffcutStoreData& data, StoreOutcome& outcome) {
        // Both limits are checked before any code is given. For example, next=999999999 with two
        // offcuts gives 1000000001 > 1000000000, so the add is refused.
        if (data.offcuts.size() + offcuts.size() > kMaxStoredOffcuts ||
            data.next + static_cast<int64_t>(offcuts.size()) > kMaxCodeNumber + 1)
            return kTextStoreNotWritten;
        for (StoredOffcut& offcut : offcuts) {
            offcut.code = OffcutCode(data.next++);
            // New offcuts are in stock, or held at once by the project they came from.
            if (offcut.state != OffcutState::Reserved) {
                offcut.state = OffcutState::InStock;
                offcut.holder.clear();
            }
            outcome.codes.push_back(offcut.code);
            data.offcuts.push_back(std::move(offcut));
        }
        return 0;
    });
}

StoreOutcome OffcutStore::Move(const std::vector<std::string>& codes, OffcutState to,
                               const std::string& project, bool onlyFrom) {
    return Update([&](OffcutStoreData& data, StoreOutcome& outcome) {
        // Every code is checked before any is changed, so a refusal leaves all of them as they
        // were.
        std::vector<StoredOffcut*> moving;
        for (const std::string& code : codes) {
            auto found = std::find_if(data.offcuts.begin(), data.offcuts.end(),
                                      [&](const StoredOffcut& o) { return o.code == code; });
            // Set before each check, so a refusal names the code it failed on.
            outcome.subject = code;
            if (found == data.offcuts.end()) return kTextStoreUnknownCode;
            // With onlyFrom, an offcut not reserved by this project is skipped rather than
            // refused; an unknown code still refuses.
            if (onlyFrom && (found->state != OffcutState::Reserved || found->holder != project))
                continue;
            if (!MayMoveOffcut(found->state, to))
                return to == OffcutState::Reserved ? kTextStoreNotInStock : kTextStoreNotReserved;
            // These pointers stay valid because this change never adds to or removes from
            // data.offcuts. A code listed twice passes both checks and is simply set twice.
            moving.push_back(&*found);
        }
        for (StoredOffcut* offcut : moving) {
            offcut->state = to;
            // A release clears the holder; reserving or using records this project as holder.
            offcut->holder = to == OffcutState::InStock ? std::string() : project;
        }
        // On success the subject no longer names the last code checked.
        outcome.subject.clear();
        return 0;
    });
}

}  // namespace trimora
