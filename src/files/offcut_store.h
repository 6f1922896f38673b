// The offcut store: good offcuts kept in the shop's rack across projects, in one small XML
// document in the user's data folder. Every change locks the store, reads it anew, changes
// it and replaces it through the atomic writer, so two programs saving at once both keep
// their entries. A store that cannot be read is refused and left as it is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/length_units.h"
#include "core/text_numbers.h"

namespace trimora {

// A store larger than this, or holding more offcuts, is refused as damaged.
inline constexpr std::uintmax_t kMaxStoreBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxStoredOffcuts = 100000;

// Offcuts move forward only, stock -> reserved -> used, except that a reservation can be
// released back into stock.
enum class OffcutState { InStock, Reserved, Used };
std::string_view OffcutStateName(OffcutState state);  // "stock", "reserved", "used"
std::optional<OffcutState> ParseOffcutState(std::string_view name);
bool MayMoveOffcut(OffcutState from, OffcutState to);

struct StoredOffcut {
    std::string code;  // R-000123
    Tenths length = 0;
    Tenths width = 0;
    std::string material;
    std::string project;  // the project it came from
    std::string date;     // the day it came in, yyyy-mm-dd
    OffcutState state = OffcutState::InStock;
    std::string holder;  // the project that reserved or used it
    friend bool operator==(const StoredOffcut&, const StoredOffcut&) = default;
};

struct OffcutStoreData {
    int64_t next = 1;  // number of the next code; codes are never given twice
    std::vector<StoredOffcut> offcuts;
};

std::string OffcutCode(int64_t number);  // R-000123
std::optional<int64_t> OffcutCodeNumber(std::string_view code);

// The document's text; nullopt when it is damaged (not XML, another root, a value that cannot
// be read, a code given twice, too large).
std::optional<OffcutStoreData> ParseOffcutStore(std::string_view xml);
std::string SerializeOffcutStore(const OffcutStoreData& data);

// What the offcut list of the take command shows: in stock, of the material when one is
// given (letter case ignored), at least this long and wide (either way round).
std::vector<StoredOffcut> OffcutsInStock(const OffcutStoreData& data, std::string_view material,
                                         Tenths minLength, Tenths minWidth);

struct StoreOutcome {
    int messageText = 0;             // 0, or one of the texts above
    std::string subject;             // the file or code for %1
    OffcutStoreData data;            // the store after the operation (as read when refused)
    std::vector<std::string> codes;  // the codes given to added offcuts
    bool Ok() const { return messageText == 0; }
};

// The message of a refused operation in the user's language.
std::string StoreMessageText(const StoreOutcome& outcome,
                             const std::function<std::string(int)>& languageText);

class OffcutStore {
public:
    // The store of a user data folder; an empty folder gives a store that refuses everything
    // with kTextStoreNoFolder.
    static OffcutStore InFolder(const std::filesystem::path& userDataFolder);
    explicit OffcutStore(std::filesystem::path file) : file_(std::move(file)) {}

    const std::filesystem::path& File() const { return file_; }

    // The store as it is; a missing file is an empty store.
    StoreOutcome Read() const;
    // Gives each offcut the next free code and puts it in stock, or keeps it reserved for its
    // holder when it comes reserved (a project that holds it as a sheet row already).
    StoreOutcome Add(std::vector<StoredOffcut> offcuts);
    // Moves every code to the state, for this project, or none of them: a reservation needs
    // offcuts in stock, using or releasing needs them reserved. With `onlyFrom`, codes that
    // are not reserved by this project (any more) are left alone without refusal.
    StoreOutcome Move(const std::vector<std::string>& codes, OffcutState to,
                      const std::string& project, bool onlyFrom = false);

private:
    StoreOutcome Update(const std::function<int(OffcutStoreData&, StoreOutcome&)>& change);

    std::filesystem::path file_;
};

}  // namespace trimora
