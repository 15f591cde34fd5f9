#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

/// `sirenline prefs dump|reset`: inspects or empties the save store `<data-dir>/prefs.sqlite`
/// (default folder engine::PrefsStore::DefaultFolder()). `args` are the words after "prefs"
/// (a leading "prefs" is skipped too). `dump [--data-dir D]` prints every entry as one JSON
/// object on `out` and changes nothing (a damaged, newer or locked store is only reported);
/// `reset [--data-dir D] [--yes]` takes the data folder's lock (refused while a game runs there),
/// asks on `out`, reads the answer from `in` unless --yes is given, then deletes every entry.
/// Errors and usage problems go to `err`. Returns 0 on success, 1 when the store cannot be read
/// or the reset was refused or declined, 2 on a usage error (usage printed); --help prints the
/// usage on `out`.
int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, std::istream& in);

}  // namespace app
