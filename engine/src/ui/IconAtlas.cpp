/*
 * Builds a grid of square icon cells from a JSON file of shapes. The constructor parses the
 * shapes, gives each icon a cell by its position in icons_, and works out its UV rectangle and the
 * cache key. Pixels are not made until pixels() is first called, through AtlasCache, so looking up
 * names and UVs costs no drawing. Get keeps one atlas for each file path.
 */
#include "engine/ui/IconAtlas.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <span>

#include "engine/core/Debug.hpp"
#include "engine/data/JsonFile.hpp"
#include "engine/data/Resources.hpp"
#include "engine/ui/AtlasCache.hpp"
#include "ui/IconShape.hpp"

namespace engine {

// Bad input is logged, not thrown. Whatever fails, the code after the checks still runs, so even
// an unreadable file yields an atlas with valid dimensions and a key, just without icons.
IconAtlas::IconAtlas(const std::filesystem::path& file)
    : atlasName_(file.stem().string() + "-" + std::to_string(kCellSize)) {
  nlohmann::json doc;
  std::string why;
  if (!ReadJsonFile(file, doc, why)) {
    Debug::LogError("IconAtlas: cannot read {}: {}", file.string(), why);
  } else if (!doc.is_object() || !doc.contains("icons") || !doc["icons"].is_object()) {
    Debug::LogError("IconAtlas: {} at the top level: expected a JSON object with an \"icons\" object",
                    file.string());
  } else if (doc["icons"].size() > kMaxIcons) {
    Debug::LogError("IconAtlas: {} at /icons: {} icons, expected at most {}; no icons are drawn", file.string(),
                    doc["icons"].size(), kMaxIcons);
  } else {
    for (const auto& [name, list] : doc["icons"].items()) {
      const std::string where = "/icons/" + JsonPointerSegment(name);
      if (!list.is_array() || list.size() > kMaxShapesPerIcon) {
        Debug::LogError("IconAtlas: {} at {}: expected an array of at most {} shapes", file.string(), where,
                        kMaxShapesPerIcon);
        // Drops this icon alone; it gets no cell, and Find returns null for its name.
        continue;
      }
      std::vector<IconShape> shapes;
      for (std::size_t i = 0; i < list.size(); ++i) {
        std::string error;
        if (auto shape = ParseIconShape(list[i], error)) {
          shapes.push_back(std::move(*shape));
        } else {
          // A bad shape is left out but the icon keeps its others, and keeps its cell even if none
          // remain.
          Debug::LogError("IconAtlas: {} at {}/{}: expected {}", file.string(), where, i, error);
        }
      }
      icons_.emplace_back(name, std::move(shapes));
    }
  }
  // At least one cell, so the height is never zero and the divisions below hold.
  const int count = std::max<int>(1, static_cast<int>(icons_.size()));
  // Rounds up: with 8 columns, 9 icons need (9 + 7) / 8 = 2 rows.
  const int rows = (count + kColumns - 1) / kColumns;
  width_ = kColumns * kCellSize;
  height_ = rows * kCellSize;
  for (std::size_t i = 0; i < icons_.size(); ++i) {
    // The same index picks the cell here and in pixels(), so the order of icons_ must not change
    // in between.
    const glm::ivec2 at = CellCorner(i);
    uv_[icons_[i].first] = glm::vec4(float(at.x) / width_, float(at.y) / height_, float(at.x + kCellSize) / width_,
                                     float(at.y + kCellSize) / height_);
  }
  // The file's content decides every shape and where its icon goes; the cell size, how finely
  // they are drawn.
  const std::string text = doc.dump();
  AtlasKey key;
  key.Add(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())).Add(kCellSize).Add(kColumns);
  key_ = key.value();
}

IconAtlas::~IconAtlas() = default;

glm::ivec2 IconAtlas::CellCorner(std::size_t icon) {
  // Cells fill row by row: with 8 columns, icon 9 sits in column 1 of row 1.
  return {static_cast<int>(icon % kColumns) * kCellSize, static_cast<int>(icon / kColumns) * kCellSize};
}

const std::vector<std::uint8_t>& IconAtlas::pixels() const {
  // Concurrent first callers wait here until one of them has filled pixels_, which is not written
  // again.
  std::call_once(rasterised_, [this] {
    pixels_ = AtlasCache::Obtain(atlasName_, key_, width_, height_, 4, [this](std::vector<std::uint8_t>& rgba) {
      for (std::size_t i = 0; i < icons_.size(); ++i) {
        const glm::ivec2 at = CellCorner(i);
        RasteriseIcon(icons_[i].second, kCellSize, at.x, at.y, width_, rgba);
      }
    });
  });
  return pixels_;
}

const IconAtlas& IconAtlas::Get() {
  // One atlas per resources folder: tests point the folder elsewhere, and a game built from one
  // source tree but copied with its data reads the copy's icons.
  static std::map<std::filesystem::path, std::unique_ptr<const IconAtlas>> atlases;
  const std::filesystem::path file = Resources::root() / "UI" / "Icons.json";
  auto it = atlases.find(file);
  // Entries are never removed, so returned references stay good until the program exits.
  if (it == atlases.end()) it = atlases.emplace(file, std::make_unique<const IconAtlas>(file)).first;
  return *it->second;
}

// The pointer leads into uv_ and must not outlive the atlas; an unknown name gives null.
const glm::vec4* IconAtlas::Find(std::string_view name) const {
  auto it = uv_.find(name);
  return it == uv_.end() ? nullptr : &it->second;
}

std::vector<std::string> IconAtlas::names() const {
  std::vector<std::string> out;
  for (const auto& [name, uv] : uv_) out.push_back(name);
  return out;
}

}  // namespace engine
