// A scene or template file's text through the JSON reader and the tree loader, with every
// component type of the engine and the game registered and the game's own resources folder for
// the templates an input names: whatever the bytes, the loader builds a tree or names its error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "GameSetup.hpp"
#include "engine/data/JsonFile.hpp"
#include "data/TreeLoader.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::SetUpGameScenes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nlohmann::json document;
  std::string error;
  if (!engine::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), document, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  // The same tree read both ways a file can be: as a scene and as a template.
  for (bool scene : {true, false}) {
    engine::TreeLoader loader(document);
    const auto tree = scene ? loader.BuildScene("Fuzz") : loader.BuildTemplate();
    if (!tree == loader.error().empty()) __builtin_trap();
  }
  return 0;
}
