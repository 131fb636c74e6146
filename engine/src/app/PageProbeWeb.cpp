// What the page (and the browser test driving it) may ask the running game, by name only: where
// an object is, whether it is shown and what its label reads, and what the save holds under a
// key. The answers are JSON, valid until the next call.
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {
namespace {

std::string& Answer() {
  static std::string answer;
  return answer;
}

const char* Reply(const nlohmann::json& value) {
  Answer() = value.dump();
  return Answer().c_str();
}

// Whether `object` ends the path `name`: an object's name, or names of its parents before it
// joined by '/' ("CashPanel/Amount"), so that one of many objects of the same name can be picked.
bool EndsPath(GameObject& object, std::string_view name) {
  const Transform* t = &object.transform();
  for (;;) {
    const std::size_t slash = name.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    if (!t || t->gameObject().name() != last) return false;
    if (slash == std::string_view::npos) return true;
    name = name.substr(0, slash);
    t = t->parent();
  }
}

// The first object ending the path `name`, depth first in hierarchy order; active ones before
// inactive.
GameObject* FindAnywhere(std::string_view name, bool activeOnly) {
  std::vector<Scene*> scenes = Scene::Loaded();
  scenes.push_back(&Scene::Persistent());
  std::vector<Transform*> open;
  for (Scene* scene : scenes) {
    for (GameObject* root : scene->GetRootGameObjects()) open.push_back(&root->transform());
    while (!open.empty()) {
      Transform* t = open.back();
      open.pop_back();
      GameObject& object = t->gameObject();
      if (EndsPath(object, name) && (!activeOnly || object.activeInHierarchy())) return &object;
      for (std::size_t i = t->childCount(); i-- > 0;) open.push_back(&t->GetChild(i));
    }
  }
  return nullptr;
}

}  // namespace
}  // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* engine_probe_object(const char* name) {
  engine::GameObject* object = engine::FindAnywhere(name, true);
  if (!object) object = engine::FindAnywhere(name, false);
  if (!object) return engine::Reply({{"found", false}});
  const glm::vec3 p = object->transform().position();
  nlohmann::json answer{{"found", true}, {"active", object->activeInHierarchy()}, {"position", {p.x, p.y, p.z}}};
  if (const auto* label = object->GetComponent<engine::Text>()) answer["text"] = label->text;
  return engine::Reply(answer);
}

EMSCRIPTEN_KEEPALIVE const char* engine_probe_pref(const char* key) {
  const engine::PreferenceStore& store = engine::PreferenceStore::Current();
  if (!store.HasKey(key)) return engine::Reply(nullptr);
  // A key holds one type; the other two read as their defaults.
  return engine::Reply({{"int", store.GetInt(key)}, {"float", store.GetFloat(key)}, {"string", store.GetString(key)}});
}

}  // extern "C"
