// store: the offcut store shared by all projects, for scripts. list shows the offcuts, add
// puts new ones in stock, take reserves offcuts for a project and adds them to its sheet
// table, release puts reserved offcuts back into stock.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "core/program_folder.h"
#include "core/text_numbers.h"
#include "files/offcut_store.h"
#include "output/date_format.h"

namespace trimora::cli {

namespace {

// Maps a store message number to an exit code. A damaged store gives Unreadable; an unknown code,
// an offcut not in stock or one not reserved gives Refused; every other message counts as a write
// failure.
ExitCode ExitFor(int messageText) {
    switch (messageText) {
        case kTextStoreDamaged:
            return ExitCode::Unreadable;
        case kTextStoreUnknownCode:
        case kTextStoreNotInStock:
        case kTextStoreNotReserved:
            return ExitCode::Refused;
        default:
            return ExitCode::WriteFailed;
    }
}

// Writes the store's message text with its number in brackets to stderr, as "trimora-cli: <text>
// [n]", and returns the code that ExitFor gives for that number.
ExitCode Refuse(const Context& context, const StoreOutcome& outcome) {
    std::fprintf(stderr, "trimora-cli: %s [%d]\n",
                 StoreMessageText(outcome, context.Lookup()).c_str(), outcome.messageText);
    return ExitFor(outcome.messageText);
}

// A length option in the unit; 0 when absent. False for one that is not a length.
bool LengthOption(const Context& context, const Arguments& arguments, const char* name,
                  Tenths& value) {
    // value is cleared first, so an absent option leaves 0 and returns true. A present option must
    // parse to more than 0, so "0" fails just as text that is no length does.
    value = 0;
    const std::string* text = arguments.Value(name);
    if (text == nullptr) return true;
    value = ParseLength(context.settings().JedMere, *text);
    return value > 0;
}

ExitCode List(const Context& context, const Arguments& arguments, const OffcutStore& store) {
    // positional[0] is the action word, so list accepts nothing after it.
    if (arguments.positional.size() != 1) return UsageError("store list takes no arguments");
    Tenths minLength = 0, minWidth = 0;
    if (!LengthOption(context, arguments, "--min-length", minLength) ||
        !LengthOption(context, arguments, "--min-width", minWidth))
        return UsageError("--min-length and --min-width take a length in the unit");
    const StoreOutcome read = store.Read();
    if (!read.Ok()) return Refuse(context, read);
    const std::string* material = arguments.Value("--material");
    // With --all every stored offcut is shown whatever its state, and --material and the minimums
    // are then ignored. Otherwise OffcutsInStock filters them, getting an empty material text when
    // none is given.
    const std::vector<StoredOffcut> shown =
        arguments.Has("--all")
            ? read.data.offcuts
            : OffcutsInStock(read.data, material ? *material : std::string(), minLength, minWidth);
    const LengthUnit unit = context.settings().JedMere;
    // One tab-separated line per offcut (code, length, width, material, state, project, date,
    // holder) with lengths in the unit of the settings, so scripts can split on tabs.
    for (const StoredOffcut& offcut : shown) {
        const std::string line = offcut.code + "\t" + FormatLength(offcut.length, unit) + "\t" +
                                 FormatLength(offcut.width, unit) + "\t" + offcut.material + "\t" +
                                 std::string(OffcutStateName(offcut.state)) + "\t" +
                                 offcut.project + "\t" + offcut.date + "\t" + offcut.holder;
        std::printf("%s\n", line.c_str());
    }
    return ExitCode::Ok;
}

ExitCode Add(const Context& context, const Arguments& arguments, OffcutStore& store) {
    // positional[0] is "add", so exactly two lengths must follow it.
    if (arguments.positional.size() != 3) return UsageError("store add needs LENGTH WIDTH");
    const LengthUnit unit = context.settings().JedMere;
    const Tenths length = ParseLength(unit, arguments.positional[1]);
    const Tenths width = ParseLength(unit, arguments.positional[2]);
    // --quantity is checked before the lengths, so a bad quantity is reported even when the
    // lengths are wrong as well.
    int quantity = 1;
    if (const std::string* text = arguments.Value("--quantity")) {
        const std::optional<int> parsed = ParseSmallInt(*text, 1, 999);
        if (!parsed) return UsageError("--quantity takes a whole number 1..999");
        quantity = *parsed;
    }
    // ParseLength results of 0 or below are rejected, which covers both a zero length and text
    // that is no length.
    if (length <= 0 || width <= 0) return UsageError("store add needs two lengths in the unit");
    StoredOffcut offcut;
    offcut.length = length;
    offcut.width = width;
    if (const std::string* material = arguments.Value("--material")) offcut.material = *material;
    if (const std::string* project = arguments.Value("--project")) offcut.project = *project;
    // Each new offcut is stamped with the local date in year-month-day form.
    offcut.date = FormatDateTime("yyyy-mm-dd", LocalNow());
    // All quantity copies of the same offcut go to the store in one Add call; the codes it hands
    // back are printed one per line for scripts to pick up.
    const StoreOutcome added =
        store.Add(std::vector<StoredOffcut>(static_cast<std::size_t>(quantity), offcut));
    if (!added.Ok()) return Refuse(context, added);
    for (const std::string& code : added.codes) std::printf("%s\n", code.c_str());
    return ExitCode::Ok;
}

ExitCode Take(const Context& context, const Arguments& arguments, const OffcutStore& store) {
    const std::string* out = arguments.Value("--out");
    if (arguments.positional.size() < 3) return UsageError("store take needs PROJECT CODE...");
    // --out is required, and an empty file name is treated as absent.
    if (out == nullptr || out->empty()) return UsageError("store take needs --out FILE");
    const std::string& project = arguments.positional[1];
    std::error_code error;
    // equivalent with an error_code returns false when the paths name different files or cannot be
    // compared, for example when --out does not exist yet; only a path naming the project file
    // itself is refused.
    if (std::filesystem::equivalent(project, *out, error)) {
        return UsageError("--out must name another file than the project it reads");
    }
    ProjectSession session = context.NewSession();
    // The store is handed to the session before loading, because TakeFromStore reserves through
    // it.
    session.SetStore(store);
    if (const auto failed = context.LoadProject(session, project)) return *failed;
    // The codes are every positional argument after the action word and the project file.
    const std::vector<std::string> codes(arguments.positional.begin() + 2,
                                         arguments.positional.end());
    const StoreOutcome taken = session.TakeFromStore(codes);
    if (!taken.Ok()) return Refuse(context, taken);
    const std::string extension = std::filesystem::path(*out).extension().string();
    // The check for ".xml" is case sensitive, so a file ending in ".XML" passes false to Save.
    const SaveOutcome saved = session.Save(true, extension == ".xml", *out);
    if (!saved.refusal.Refused() && !saved.cancelled) return ExitCode::Ok;
    // A refusal reports its own text; a cancelled save reports kTextProjectNotSaved instead.
    context.Report(saved.refusal.Refused() ? saved.refusal.text : kTextProjectNotSaved, *out);
    // The project was not written: its offcuts must not stay held for it.
    session.ReleaseReservations();
    return ExitCode::WriteFailed;
}

ExitCode Release(const Context& context, const Arguments& arguments, OffcutStore& store) {
    if (arguments.positional.size() < 2) return UsageError("store release needs CODE...");
    const std::vector<std::string> codes(arguments.positional.begin() + 1,
                                         arguments.positional.end());
    // Released offcuts go back to InStock with an empty text as the third argument; one failing
    // code makes the whole outcome a refusal, reported through Refuse.
    const StoreOutcome released = store.Move(codes, OffcutState::InStock, std::string());
    return released.Ok() ? ExitCode::Ok : Refuse(context, released);
}

}  // namespace

ExitCode RunStore(const Context& context, const Arguments& arguments) {
    // Expects at least one positional argument, the action word, which is read directly. Every
    // action works on the store found in the user data folder.
    OffcutStore store = OffcutStore::InFolder(ResolveUserDataFolder());
    const std::string& action = arguments.positional[0];
    if (action == "list") return List(context, arguments, store);
    if (action == "add") return Add(context, arguments, store);
    if (action == "take") return Take(context, arguments, store);
    if (action == "release") return Release(context, arguments, store);
    return UsageError("store takes list, add, take or release, not \"" + action + "\"");
}

}  // namespace trimora::cli
