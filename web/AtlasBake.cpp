// Draws the browser build's UI atlases while it is built, through the very cache files the game
// reads, so that a first visit reads them from the data package instead of drawing them on the
// page's one thread. Built with the game's engine and run by node on the real file system:
//   atlas_bake OUT_FOLDER DATA_FOLDER
// Exits 1, naming the fault, when an atlas cannot be drawn or stored.
#include "engine/core/Debug.hpp"
#include "engine/ui/AtlasCache.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/IconAtlas.hpp"

#include <cstdio>
#include <iterator>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: atlas_bake OUT_FOLDER DATA_FOLDER\n");
    return 2;
  }
  const fs::path out = argv[1], data = argv[2];
  int faults = 0;
  engine::Debug::AddListener([&faults](engine::LogLevel level, std::string_view) {
    if (level != engine::LogLevel::Info) ++faults;
  });
  // Only this build's atlases ship: the folder is emptied, then each one drawn into it afresh.
  std::error_code error;
  fs::remove_all(out, error);
  if (!error) fs::create_directories(out, error);
  if (error) {
    engine::Debug::LogError("atlas_bake: cannot empty the folder '{}': {}", out.string(), error.message());
    return 1;
  }
  engine::AtlasCache::SetShippedDirectory(std::nullopt);
  engine::AtlasCache::SetDirectory(out);
  engine::IconAtlas(data / "Resources" / "UI" / "Icons.json").pixels();
  constexpr engine::FontWeight kWeights[] = {engine::FontWeight::Regular, engine::FontWeight::Bold};
  for (engine::FontWeight weight : kWeights) {
    const engine::Font& font = engine::Font::Get(weight);
    if (font.loaded()) font.AtlasPixels();
  }
  // The icons' atlas and one per font weight; a font that did not load leaves one missing.
  constexpr std::size_t wanted = 1 + std::size(kWeights);
  std::size_t files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(out, error)) files += entry.is_regular_file();
  if (faults > 0 || files != wanted) {
    engine::Debug::LogError("atlas_bake: {} faults, {} of the {} atlases stored in '{}'", faults, files, wanted,
                            out.string());
    return 1;
  }
  return 0;
}
