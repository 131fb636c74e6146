/*
 * Turns a parsed JSON document into a tree of dormant game objects. Object entries wait on the
 * pending_ stack; reading one creates its object, fills in its header and components and pushes
 * its children. References between objects are only noted on the way and resolved once the stack
 * is empty, since a target may come later in the file. path_ follows the place in the document for
 * error messages, and a set error_ makes the remaining steps give up. A scene goes through
 * BeginScene, BuildSome and FinishScene in that order, while a template is read as one root
 * object.
 */
#include "data/TreeLoader.hpp"

#include <algorithm>
#include <limits>

#include "engine/data/JsonFile.hpp"
#include "data/TemplateCache.hpp"
#include "engine/data/SceneFile.hpp"

namespace engine {
namespace {

using nlohmann::json;

std::string JoinNames(std::initializer_list<std::string_view> names) {
  std::string out;
  for (std::string_view n : names) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

// Gives "none" for a type without fields, so the list in the unknown-field error is not left
// blank.
std::string FieldNames(const ComponentType& type) {
  std::string out;
  for (const FieldInfo& f : type.fields) {
    if (!out.empty()) out += ", ";
    out += f.name;
  }
  return out.empty() ? "none" : out;
}

// Object entries in an array of them, children included; what is not an object entry counts nothing.
std::size_t CountEntries(const json& objects) {
  // A value of the wrong type counts as zero here; the error for it is raised when it is lined up
  // or read. Two roots, one of them with three children, count 5.
  if (!objects.is_array()) return 0;
  std::size_t count = 0;
  for (const json& entry : objects) {
    if (!entry.is_object()) continue;
    ++count;
    if (auto children = entry.find("children"); children != entry.end()) count += CountEntries(*children);
  }
  return count;
}

// A lone object has depth 1 and a root with one child depth 2, the same scale as the level passed
// to ReadObject.
int TreeDepth(const GameObject& object) {
  int deepest = 0;
  const Transform& t = object.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i)
    deepest = std::max(deepest, TreeDepth(t.GetChild(i).gameObject()));
  return deepest + 1;
}

using CopiedPairs = std::vector<std::pair<const Component*, Component*>>;

// A dormant copy: nothing wakes, since the tree it joins is not live yet. Fields are copied once
// the whole tree exists, so references inside the template land on their copies.
GameObject& CopyDormant(const GameObject& source, Transform* parent, std::unique_ptr<GameObject>* owned,
                        CopyContext& ctx, CopiedPairs& pairs, int& objectsMade) {
  ++objectsMade;
  GameObject* copy = nullptr;
  if (parent) {
    copy = &GameObject::Create(source.name(), parent);
  } else {
    *owned = GameObject::CreateTemplate(source.name());
    copy = owned->get();
  }
  copy->SetTag(source.tag());
  copy->SetActive(source.activeSelf());
  Transform& to = copy->transform();
  const Transform& from = source.transform();
  to.SetLocalPosition(from.localPosition());
  to.SetLocalRotation(from.localRotation());
  to.SetLocalScale(from.localScale());
  // The object and its transform are both mapped to their copies, since a field in the template
  // may refer to either.
  ctx.Add(&source, copy);
  ctx.Add(&from, &to);
  for (const auto& c : source.components()) {
    // The copy already has its transform, posed and mapped above, so only the other components are
    // added.
    if (c->type().isTransform) continue;
    Component& added = copy->AddComponent(c->type());
    ctx.Add(c.get(), &added);
    pairs.emplace_back(c.get(), &added);
  }
  for (std::size_t i = 0; i < from.childCount(); ++i)
    CopyDormant(from.GetChild(i).gameObject(), &to, nullptr, ctx, pairs, objectsMade);
  return *copy;
}

}  // namespace

// The largest int as budget lets a single BuildSome call empty the stack, unless an error stops
// it.
std::unique_ptr<GameObject> TreeLoader::BuildScene(std::string holderName) {
  if (!BeginScene(std::move(holderName))) return nullptr;
  BuildSome(std::numeric_limits<int>::max());
  return FinishScene();
}

bool TreeLoader::BeginScene(std::string holderName) {
  holder_ = GameObject::CreateTemplate(std::move(holderName));
  // Inactive so that copying the holder into a scene wakes nothing before the roots are placed.
  holder_->SetActive(false);
  if (!document_.is_object()) {
    Fail(R"(a scene: {"objects": [...]})");
    return false;
  }
  if (!CheckKeys(document_, {"objects"}, "a scene file")) return false;
  // Counted before anything is read, so entryCount() holds the total from the start and
  // entriesRead() can be measured against it.
  if (auto objects = document_.find("objects"); objects != document_.end()) entryCount_ = CountEntries(*objects);
  // Scene roots are level 1 although the holder is above them: the holder does not count towards
  // the depth limit, and level 1 is what puts an object into roots_.
  LineUpEntries(document_, "objects", &holder_->transform(), 1);
  return !failed();
}

// The budget is checked before an entry, not within it, so a template can overshoot: with a budget
// of 10 and 9 made, a template of 50 objects ends the call at 59. A budget of zero reads nothing.
bool TreeLoader::BuildSome(int objectBudget) {
  const int madeBefore = objectsMade_;
  while (!pending_.empty() && !failed() && objectsMade_ - madeBefore < objectBudget) {
    // Moved out and popped before reading, because reading pushes the children onto the same
    // vector: a reference to the back could dangle, and a later pop would remove a child instead.
    PendingEntry next = std::move(pending_.back());
    pending_.pop_back();
    ReadPending(std::move(next));
  }
  return pending_.empty() || failed();
}

std::unique_ptr<GameObject> TreeLoader::FinishScene() {
  // With entries still pending nothing is resolved and null is returned, without an error being
  // set.
  if (!failed() && pending_.empty()) ResolveDeferred();
  if (failed() || !pending_.empty()) return nullptr;
  return std::move(holder_);
}

std::unique_ptr<GameObject> TreeLoader::BuildTemplate() {
  std::unique_ptr<GameObject> root;
  // With no parent, ReadObject hands the root over through `root`; its children still go through
  // pending_. As the root is read at level 1, it is the only entry of roots_, so reference paths
  // in a template start with its name.
  ReadObject(document_, nullptr, &root, 1);
  BuildSome(std::numeric_limits<int>::max());
  if (!failed()) ResolveDeferred();
  if (failed()) return nullptr;
  return root;
}

// Describes the value at the top of path_, so callers push the key or index first. When that step
// has no value, the "found" part is left out.
void TreeLoader::Fail(std::string_view expected) {
  std::string message = "expected " + std::string(expected);
  if (const json* value = Current()) message += ", found " + DescribeJson(*value);
  FailWith(std::move(message));
}

void TreeLoader::FailWith(std::string message) {
  if (failed()) return;  // the first error is the one reported
  error_ = "at " + JsonPath() + ": " + std::move(message);
}

// A key that is missing, or pushed onto something other than an object, still adds a step with a
// null value, so every push can be matched by one Pop.
void TreeLoader::PushKey(std::string_view key) {
  const json* top = Current();
  const json* value = nullptr;
  if (top && top->is_object()) {
    auto it = top->find(key);
    if (it != top->end()) value = &*it;
  }
  path_.push_back({JsonPointerSegment(key), value});
}

void TreeLoader::PushIndex(std::size_t index) {
  const json* top = Current();
  const json* value = top && top->is_array() && index < top->size() ? &(*top)[index] : nullptr;
  path_.push_back({std::to_string(index), value});
}

void TreeLoader::Pop() {
  if (!path_.empty()) path_.pop_back();
}

// Pushing "objects", 0 and "name" gives "/objects/0/name".
std::string TreeLoader::JsonPath() const {
  if (path_.empty()) return "the top level";
  std::string out;
  for (const Step& s : path_) out += "/" + s.segment;
  return out;
}

void TreeLoader::ResolveObject(std::string path, std::function<void(GameObject&)> apply) {
  if (failed()) return;
  // The JSON path is stored now, because path_ has moved on by the time the reference is resolved.
  deferred_.push_back({JsonPath(), std::move(path), {}, std::move(apply), nullptr});
}

void TreeLoader::ResolveComponent(std::string path, std::string typeName,
                                  std::function<bool(Component&)> accept) {
  if (failed()) return;
  // An empty typeName is allowed and leaves the choice of component to `accept` alone.
  deferred_.push_back({JsonPath(), std::move(path), std::move(typeName), nullptr, std::move(accept)});
}

GameObject* TreeLoader::LoadTemplate(std::string_view resourcePath) {
  if (failed()) return nullptr;
  std::string why;
  const GameObject* found = LoadResourceTemplate(resourcePath, why);
  if (!found) {
    // The reason from the template's own file is folded into this error, so one message names both
    // places.
    FailWith("the template \"" + std::string(resourcePath) + "\" cannot be used: " + why);
    return nullptr;
  }
  // Fields hold templates through Ref<GameObject>; the cache never hands them out as mutable.
  return const_cast<GameObject*>(found);
}

// `j` must be an object, which callers check first, since only the elements of an object have
// keys.
bool TreeLoader::CheckKeys(const json& j, std::initializer_list<std::string_view> allowed,
                           std::string_view what) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (std::string_view a : allowed) known = known || it.key() == a;
    if (known) continue;
    // Pushed so that the reported path ends in the unknown key itself.
    PushKey(it.key());
    FailWith("unknown key \"" + it.key() + "\" in " + std::string(what) + " (expected one of " +
             JoinNames(allowed) + ")");
    Pop();
    return false;
  }
  return true;
}

// A missing key is no error and calls nothing. The loop ends at the first element that fails, with
// both pushes undone.
template <class F>
void TreeLoader::ForEachInArray(const json& parent, std::string_view key, std::string_view expected,
                                F&& read) {
  auto it = parent.find(key);
  if (it == parent.end()) return;
  PushKey(key);
  if (!it->is_array()) {
    Fail(expected);
  } else {
    for (std::size_t i = 0; i < it->size() && !failed(); ++i) {
      PushIndex(i);
      read((*it)[i]);
      Pop();
    }
  }
  Pop();
}

// With a `parent` the object becomes its child and `owned` is ignored; without one `owned` must
// not be null and receives the new root.
void TreeLoader::ReadObject(const json& j, Transform* parent, std::unique_ptr<GameObject>* owned,
                            int level) {
  if (level > scene_file::kMaxObjectDepth) {
    return FailWith("objects nested deeper than " + std::to_string(scene_file::kMaxObjectDepth) +
                    " levels (expected a shallower hierarchy)");
  }
  if (!j.is_object()) return Fail(R"(an object: {"name": ..., "components": [...], ...})");
  // The key "template" selects the other entry format, in which "components" and "children" are
  // refused as unknown keys.
  if (j.contains("template")) return ReadTemplateInstance(j, parent, owned, level);
  if (!CheckKeys(j, {"name", "tag", "active", "transform", "components", "children"}, "an object"))
    return;
  auto name = j.find("name");
  if (name == j.end()) return FailWith("expected the object's \"name\"");
  PushKey("name");
  if (!name->is_string()) Fail("a string");
  Pop();
  // Must come before get<std::string>() below, which throws on a value that is not a string.
  if (failed()) return;

  GameObject* object = nullptr;
  if (parent) {
    object = &GameObject::Create(name->get<std::string>(), parent);
  } else {
    *owned = GameObject::CreateTemplate(name->get<std::string>());
    object = owned->get();
  }
  ++objectsMade_;
  if (level == 1) roots_.push_back(object);
  ReadObjectHeader(j, *object);
  if (failed()) return;
  ForEachInArray(j, "components", "an array of components",
                 [&](const json& component) { ReadComponent(component, *object); });
  // Children are only queued here, so nesting in the file does not deepen the call stack. Each
  // queued child keeps the address of this object's transform, so the object must stay alive until
  // they are read.
  if (!failed()) LineUpEntries(j, "children", &object->transform(), level + 1);
}

void TreeLoader::LineUpEntries(const json& parent, std::string_view key, Transform* into, int level) {
  // For roots A (with children B and C) and D the stack holds D, A; reading A pushes C, then B, so
  // the order is A, B, C, D.
  auto it = parent.find(key);
  if (it == parent.end()) return;
  PushKey(key);
  if (!it->is_array()) {
    Fail("an array of objects");
  } else {
    // Pushed last to first, so the first entry is read next and objects are made in file order.
    for (std::size_t i = it->size(); i-- > 0;) {
      PushIndex(i);
      // Each entry takes its own copy of path_, which will point elsewhere when the entry is read.
      // The JSON pointers lead into document_, which must not change during the build.
      pending_.push_back({&(*it)[i], into, level, path_});
      Pop();
    }
  }
  Pop();
}

void TreeLoader::ReadPending(PendingEntry entry) {
  // Restores the path saved with the entry, so errors inside it name their full place in the
  // document.
  path_ = std::move(entry.path);
  ++entriesRead_;
  ReadObject(*entry.json, entry.parent, nullptr, entry.level);
  path_.clear();
}

void TreeLoader::ReadTemplateInstance(const json& j, Transform* parent, std::unique_ptr<GameObject>* owned,
                                      int level) {
  if (!CheckKeys(j, {"template", "name", "tag", "active", "transform"}, "a template instance")) return;
  PushKey("template");
  // Indexing a const JSON object requires the key to exist; ReadObject has checked that it does.
  const json& path = j["template"];
  const GameObject* original = nullptr;
  if (!path.is_string()) {
    Fail("a resource path string");
  } else {
    original = LoadTemplate(path.get<std::string>());
  }
  Pop();
  if (failed()) return;
  // The template's root takes the entry's own level, hence the minus one: a tree of depth 4 placed
  // at level 3 reaches level 6.
  if (level - 1 + TreeDepth(*original) > scene_file::kMaxObjectDepth) {
    return FailWith("objects nested deeper than " + std::to_string(scene_file::kMaxObjectDepth) +
                    " levels once the template is placed (expected a shallower hierarchy)");
  }
  // The name is optional here, unlike for a plain object: without it the copy keeps the name of
  // the template's root.
  if (auto name = j.find("name"); name != j.end() && !name->is_string()) {
    PushKey("name");
    Fail("a string");
    Pop();
    return;
  }
  CopyContext ctx;
  CopiedPairs pairs;
  GameObject& object = CopyDormant(*original, parent, owned, ctx, pairs, objectsMade_);
  for (auto& [source, target] : pairs)
    for (const FieldInfo& field : source->type().fields) field.copy(*target, *source, ctx);
  if (auto name = j.find("name"); name != j.end()) object.SetName(name->get<std::string>());
  if (level == 1) roots_.push_back(&object);
  // Applied after the copy, so the entry's tag, active flag and transform override the template's,
  // and those left out keep its values.
  ReadObjectHeader(j, object);
}

void TreeLoader::ReadObjectHeader(const json& j, GameObject& object) {
  if (auto tag = j.find("tag"); tag != j.end()) {
    std::string value;
    PushKey("tag");
    FieldTraits<std::string>::Load(value, *tag, *this);
    Pop();
    object.SetTag(std::move(value));
  }
  if (auto active = j.find("active"); active != j.end()) {
    bool value = true;
    PushKey("active");
    FieldTraits<bool>::Load(value, *active, *this);
    Pop();
    object.SetActive(value);
  }
  if (auto transform = j.find("transform"); transform != j.end() && !failed()) {
    PushKey("transform");
    ReadTransform(*transform, object.transform());
    Pop();
  }
}

void TreeLoader::ReadTransform(const json& j, Transform& transform) {
  if (!j.is_object()) return Fail(R"({"position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z]})");
  if (!CheckKeys(j, {"position", "rotation", "scale"}, "a transform")) return;
  // Position and scale start from the current values, so a part the file leaves out stays as it
  // is, which matters for a copied template.
  glm::vec3 position = transform.localPosition();
  glm::vec3 euler(0.0f);
  glm::vec3 scale = transform.localScale();
  const std::pair<const char*, glm::vec3*> parts[] = {
      {"position", &position}, {"rotation", &euler}, {"scale", &scale}};
  for (auto [key, target] : parts) {
    auto it = j.find(key);
    if (it == j.end()) continue;
    PushKey(key);
    FieldTraits<glm::vec3>::Load(*target, *it, *this);
    Pop();
  }
  // Nothing is applied until all three parts have loaded, so a bad one leaves the transform
  // untouched.
  if (failed()) return;
  transform.SetLocalPosition(position);
  // `euler` starts at zero instead of the current rotation, so setting it without the key would
  // wipe out a template's rotation.
  if (j.contains("rotation")) transform.SetLocalRotation(Transform::FromEuler(euler));
  transform.SetLocalScale(scale);
}

void TreeLoader::ReadComponent(const json& j, GameObject& object) {
  if (!j.is_object()) return Fail(R"(a component: {"type": "TypeName", field: value, ...})");
  auto typeKey = j.find("type");
  if (typeKey == j.end()) return FailWith("expected the component's \"type\"");
  PushKey("type");
  // A type that is not a string becomes an empty name, so the lookup can run; the first branch
  // below then reports it.
  const std::string typeName = typeKey->is_string() ? typeKey->get<std::string>() : std::string();
  const ComponentType* type = ComponentRegistry::Find(typeName);
  if (!typeKey->is_string()) {
    Fail("a component type name");
  } else if (!type) {
    FailWith("unknown component type \"" + typeName +
             "\" (expected a type registered with ComponentRegistry)");
  } else if (type->isTransform) {
    FailWith("expected a component other than Transform (set it with the object's \"transform\")");
  } else if (!type->create) {
    FailWith("component type '" + type->name +
             "' cannot be created from a file (expected a concrete type with a default constructor)");
  }
  Pop();
  if (failed()) return;

  Component& component = object.AddComponent(*type);
  // nlohmann::json keeps object keys sorted by default, so fields load in key order, not in file
  // order.
  for (auto it = j.begin(); it != j.end() && !failed(); ++it) {
    if (it.key() == "type") continue;
    PushKey(it.key());
    if (const FieldInfo* field = type->FindField(it.key())) {
      field->load(component, it.value(), *this);
    } else {
      FailWith("unknown field \"" + it.key() + "\" of component '" + type->name +
               "' (expected one of: " + FieldNames(*type) + ")");
    }
    Pop();
  }
}

// "Root/Arm/Hand" picks the root "Root", then looks up "Arm" and, from there, "Hand". Of several
// roots with the same name the first one made wins. An empty segment, as in "Root//Hand" or
// "Root/", gives null.
GameObject* TreeLoader::FindByPath(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  GameObject* found = nullptr;
  for (GameObject* root : roots_)
    if (root->name() == rootName) {
      found = root;
      break;
    }
  if (!found || rootName.empty()) return nullptr;
  if (slash == std::string_view::npos) return found;
  std::string_view rest = path.substr(slash + 1);
  Transform* t = &found->transform();
  while (t) {
    const std::size_t next = rest.find('/');
    const std::string_view segment = rest.substr(0, next);
    t = segment.empty() ? nullptr : t->Find(segment);
    if (next == std::string_view::npos) break;
    rest = rest.substr(next + 1);
  }
  return t ? &t->gameObject() : nullptr;
}

void TreeLoader::ResolveDeferred() {
  for (Deferred& d : deferred_) {
    GameObject* object = FindByPath(d.path);
    if (!object) {
      // Written to error_ directly, because FailWith would report the current path_ and not the
      // place where the reference stood.
      error_ = "at " + d.jsonPath + ": the reference \"" + d.path +
               "\" names no object of this file (expected a path from a root object, such as "
               "\"Root/Child\")";
      return;
    }
    if (d.toObject) {
      d.toObject(*object);
      continue;
    }
    bool accepted = false;
    // Components are offered in order until one is accepted, so an object with several matching
    // ones yields the first.
    for (const auto& c : object->components()) {
      if (!d.typeName.empty() && c->type().name != d.typeName) continue;
      if ((accepted = d.toComponent(*c))) break;
    }
    if (!accepted) {
      error_ = "at " + d.jsonPath + ": \"" + d.path + "\" has no component " +
               (d.typeName.empty() ? std::string() : "'" + d.typeName + "' ") +
               "of the kind this field holds (expected an object with such a component)";
      return;
    }
  }
}

}  // namespace engine
