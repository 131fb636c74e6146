#pragma once
#include "prefs/PrefsRecovery.hpp"

#include <filesystem>
#include <vector>

namespace engine {

/// Makes the best of a damaged save (`damaged` holds the connection still open on it;
/// `logHadContent` tells whether a write-ahead log with frames lay beside it). What is kept, in this
/// order of preference:
/// - with such a log, the file without that log, if it is sound alone
///   (the log belonged to another database or broke it);
/// - every entry that still reads (never for a foreign log, whose entries are another save's),
///   with the backup's entries for the keys of the stretches that could not be read;
/// - when nothing reads at all, the entries of the backup `backup`.
/// The kept entries go into a fresh database built beside the save; only once it is complete is the
/// damaged file kept as `<file>.corrupt-YYYYMMDD-HHMMSS` (with its log) and the fresh one renamed
/// into its place. One error line says what was kept and from where. When no fresh database can be
/// written, the damaged file stays as it is and the kept entries live in memory for the session.
PrefsOpenResult RecoverDamagedPrefs(const std::filesystem::path& file, const std::filesystem::path& backup,
                                    bool logHadContent, PrefsOpenAttempt damaged);

/// Moves `rows` into the database's quarantine table, logging one error line for each that names
/// its key and value (and the first ones only when there are many).
void SetAsideRejected(const std::filesystem::path& file, PrefsDatabase& db, const std::vector<PrefsRejectedRow>& rows);

}  // namespace engine
