/*
 * Reads the popup table from a JSON array, reporting faults through the context and carrying on,
 * so one load can report several. LoadEntry fills one entry and says whether it is usable; Load
 * puts only usable ones in the map. Each pushed key or index is popped again, which keeps the
 * reported place right.
 */
#include "ui/InfoUIAnimal.hpp"

namespace engine {
namespace {

bool LoadEntry(const nlohmann::json& entry, int& level, menagerie::InfoUIAnimal& info, FieldLoadContext& ctx) {
  if (!entry.is_object()) {
    ctx.Fail(R"({"level", "nameAnimal", "sAnimal"})");
    return false;
  }
  bool ok = true;
  bool hasLevel = false;
  for (const auto& [key, value] : entry.items()) {
    ctx.PushKey(key);
    if (key == "level") {
      const std::optional<int> read = detail::ReadNumber(value, FieldRange<int>{});
      if (read) level = *read;
      else ctx.Fail(FieldRange<int>{}.Expected());
      ok = ok && read.has_value();
      hasLevel = true;
    } else if ((key == "nameAnimal" || key == "sAnimal") && value.is_string()) {
      (key == "nameAnimal" ? info.nameAnimal : info.sAnimal) = value.get<std::string>();
    } else if (key == "nameAnimal" || key == "sAnimal") {
      ctx.Fail("a string");
      ok = false;
    } else {
      ctx.Fail(R"(one of "level", "nameAnimal", "sAnimal")");
      ok = false;
    }
    ctx.Pop();
  }
  // A missing level is reported only if the entry had no other fault, so a misspelt "level" key
  // gives one message, not two. The two names may be left out and stay empty.
  if (ok && !hasLevel) {
    ctx.Fail(R"(a "level")");
    ok = false;
  }
  return ok;
}

}  // namespace

void FieldTraits<menagerie::InfoUIAnimalByLevel>::Load(menagerie::InfoUIAnimalByLevel& dst, const nlohmann::json& j,
                                                       FieldLoadContext& ctx) {
  if (!j.is_array()) return ctx.Fail("an array");
  dst.clear();
  for (std::size_t i = 0; i < j.size(); ++i) {
    ctx.PushIndex(i);
    int level = 0;
    menagerie::InfoUIAnimal info;
    // A faulty entry never reaches emplace. For a repeated level emplace inserts nothing, so of
    // two entries for level 2 the first stays and the second is reported.
    if (LoadEntry(j[i], level, info, ctx) && !dst.emplace(level, std::move(info)).second) {
      ctx.PushKey("level");
      ctx.Fail("a level not listed before");
      ctx.Pop();
    }
    ctx.Pop();
  }
}

}  // namespace engine
