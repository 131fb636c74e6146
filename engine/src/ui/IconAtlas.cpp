#include "engine/ui/IconAtlas.hpp"

#include <nlohmann/json.hpp>

#include <memory>

#include "engine/core/Debug.hpp"
#include "engine/data/JsonFile.hpp"
#include "engine/data/Resources.hpp"
#include "ui/IconShape.hpp"

namespace engine {

IconAtlas::IconAtlas(const std::filesystem::path& file) {
  std::vector<std::pair<std::string, std::vector<IconShape>>> icons;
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
        continue;
      }
      std::vector<IconShape> shapes;
      for (std::size_t i = 0; i < list.size(); ++i) {
        std::string error;
        if (auto shape = ParseIconShape(list[i], error)) {
          shapes.push_back(std::move(*shape));
        } else {
          Debug::LogError("IconAtlas: {} at {}/{}: expected {}", file.string(), where, i, error);
        }
      }
      icons.emplace_back(name, std::move(shapes));
    }
  }
  const int count = std::max<int>(1, static_cast<int>(icons.size()));
  const int rows = (count + kColumns - 1) / kColumns;
  width_ = kColumns * kCellSize;
  height_ = rows * kCellSize;
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const int x0 = static_cast<int>(i % kColumns) * kCellSize, y0 = static_cast<int>(i / kColumns) * kCellSize;
    RasteriseIcon(icons[i].second, kCellSize, x0, y0, width_, pixels_);
    uv_[icons[i].first] = glm::vec4(float(x0) / width_, float(y0) / height_, float(x0 + kCellSize) / width_,
                                    float(y0 + kCellSize) / height_);
  }
}

const IconAtlas& IconAtlas::Get() {
  // One atlas per resources folder: tests point the folder elsewhere, and a game built from one
  // source tree but copied with its data reads the copy's icons.
  static std::map<std::filesystem::path, std::unique_ptr<const IconAtlas>> atlases;
  const std::filesystem::path file = Resources::root() / "UI" / "Icons.json";
  auto it = atlases.find(file);
  if (it == atlases.end()) it = atlases.emplace(file, std::make_unique<const IconAtlas>(file)).first;
  return *it->second;
}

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
