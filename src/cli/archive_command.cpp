// archive: the price list of a folder's project files for scripts, one file per line with its
// name, area, price and amount separated by tabs, and the grand total on the last line.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "cli/cli.h"
#include "files/archive_files.h"

namespace trimora::cli {

ExitCode RunArchive(const Context& context, const Arguments& arguments) {
    if (arguments.positional.size() != 1) return ExitCode::Usage;
    const std::filesystem::path folder(arguments.positional[0]);
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        context.Fail(folder.string() + " is not a folder that can be read");
        return ExitCode::Unreadable;
    }
    const std::string* filter = arguments.Value("--filter");
    const ArchiveList list = ListArchive(folder, filter ? *filter : std::string(),
                                         context.settings().AreaStyle, context.Lookup());
    std::string out;
    for (const ArchiveRow& row : list.rows)
        out += row.name + "\t" + row.area + "\t" + row.price + "\t" + row.total + "\n";
    out += "Total:\t" + list.grandTotal + "\n";
    return WriteStandardOutput(context, out) ? ExitCode::Ok : ExitCode::WriteFailed;
}

}  // namespace trimora::cli
