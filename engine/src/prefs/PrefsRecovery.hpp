#pragma once
#include "prefs/PrefsDatabase.hpp"

#include <filesystem>
#include <memory>

namespace engine {

struct PrefsOpenResult {
  std::unique_ptr<PrefsDatabase> db;  // null: keep the values in memory only
  PrefsContents contents;
};

/// Opens `<dataDirectory>/<file name>` for the preference store whatever shape it is in: creates
/// the folder, moves a damaged database aside and starts a fresh one, and falls back to reading
/// without writing when the folder cannot be written. Logs one error line for each of these.
PrefsOpenResult OpenPrefsDatabase(const std::filesystem::path& dataDirectory, const std::filesystem::path& file);

}  // namespace engine
