#pragma once
#include "prefs/PrefsDatabase.hpp"
#include "prefs/PrefsLock.hpp"

#include <filesystem>
#include <memory>

namespace engine {

struct PrefsOpenResult {
  std::unique_ptr<PrefsDatabase> db;  // null: keep the values in memory only
  PrefsContents contents;
  std::unique_ptr<PrefsLock> lock;  // held for as long as `db` may write
};

/// Opens `<dataDirectory>/<file name>` for the preference store whatever shape it is in: creates
/// the folder; takes the save's lock (another copy of the game holding it leaves this one on
/// values in memory); sets aside entries whose value does not fit; backs a good save up to
/// `<file>.bak`; salvages a damaged one (see PrefsSalvage); leaves a save of a newer game
/// untouched; falls back to reading without writing when the folder cannot be written. Logs one
/// error line for each of these, and one per entry set aside.
PrefsOpenResult OpenPrefsDatabase(const std::filesystem::path& dataDirectory, const std::filesystem::path& file);

}  // namespace engine
