/*
 * Stores the data folder override on the data module and resolves paths against it. While there is
 * no module or the override is empty, the folder fixed at compile time applies.
 */
#include "engine/data/DataFolder.hpp"

#include "data/DataModule.hpp"
#include "data/ResourcePath.hpp"

namespace engine {

void DataFolder::SetRoot(std::filesystem::path folder) { DataModule::Get().dataRoot = std::move(folder); }

std::filesystem::path DataFolder::root() {
  if (const DataModule* m = Modules::Find<DataModule>(); m && !m->dataRoot.empty()) return m->dataRoot;
  return std::filesystem::path(MENAGERIE_SRC_DIR);
}

std::filesystem::path DataFolder::Resolve(std::string_view path, std::string& error) {
  return ResolveDataFile(root(), path, error);
}

}  // namespace engine
