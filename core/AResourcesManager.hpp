#pragma once
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/KLBehaviour.hpp"
#include "engine/core/Debug.hpp"
#include "engine/data/Resources.hpp"
#include "engine/scene/GameObject.hpp"

namespace menagerie {

/// Loading helpers over the resources folder. `T` is engine::GameObject for a template's root,
/// or a component type found on the template's root. Templates stay cached by the engine for the
/// program's life, so the pointers handed out never dangle.
class AResourcesManager : public KLBehaviour {
public:
  /// The asset at `path`, or null when there is none (the engine logs why).
  template <class T>
  static const T* Load(std::string_view path) {
    if constexpr (std::is_same_v<T, engine::GameObject>) return engine::Resources::Load(path);
    else return engine::Resources::Load<T>(path);
  }

  /// `path` + startIndex, `path` + (startIndex + 1), ... up to the first number with no asset.
  template <class T>
  static std::vector<const T*> LoadIterator(std::string_view path, int startIndex) {
    std::vector<const T*> assets;
    for (long i = startIndex;; ++i) {
      const std::string numbered = fmt::format("{}{}", path, i);
      if (!engine::Resources::Exists(numbered)) break;
      const T* asset = Load<T>(numbered);
      if (!asset) break;
      assets.push_back(asset);
    }
    LogLoaded<T>(path, assets.size());
    return assets;
  }

  /// Every asset under the folder `path`, by asset name; of two with one name (in different
  /// subfolders), the later in path order wins.
  template <class T>
  static std::map<std::string, const T*> LoadDictionary(std::string_view path) {
    std::map<std::string, const T*> assets;
    for (const std::string& resource : engine::Resources::List(path)) {
      if (const T* asset = Load<T>(resource)) assets[resource.substr(resource.rfind('/') + 1)] = asset;
    }
    LogLoaded<T>(path, assets.size());
    return assets;
  }

  /// The text asset `file` read as JSON into a T (through nlohmann's conversions); nothing when
  /// the file is missing (logged as "[ JSON: <file> not found !") or does not hold a T (an error
  /// naming the file and the reason).
  template <class T>
  static std::optional<T> LoadJson(std::string_view file) {
    const std::optional<std::string> text = engine::Resources::LoadText(file);
    if (!text) {
      engine::Debug::Log("[ JSON: {} not found !", file);
      return std::nullopt;
    }
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
      engine::Debug::LogError("[ JSON: {}: expected well-formed JSON", file);
      return std::nullopt;
    }
    try {
      return json.get<T>();
    } catch (const nlohmann::json::exception& e) {
      engine::Debug::LogError("[ JSON: {}: {}", file, e.what());
      return std::nullopt;
    }
  }

  /// Asks for assets no longer referenced to be unloaded; served on the next frame.
  void UnloadUnusedAssets() { _needUnload = true; }
  bool needUnload() const { return _needUnload; }

  /// Serves an unload request. The engine keeps every loaded template for the program's life (the
  /// pointers it handed out must not dangle), so serving one frees nothing today.
  void Update() override;

protected:
  bool _needUnload = false;

private:
  template <class T>
  static void LogLoaded(std::string_view path, std::size_t count) {
    engine::Debug::Log("[{}] : {} {} load !", path, count, TypeName<T>());
  }
  template <class T>
  static std::string_view TypeName() {
    if constexpr (std::is_same_v<T, engine::GameObject>) return "GameObject";
    else return engine::TypeOf<T>().name;
  }
};

}  // namespace menagerie
