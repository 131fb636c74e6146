/*
 * Feeds scene files that must be refused to the loader and checks that the load fails, that a
 * single error names the place and the reason, and that the scene loaded before is left alone. The
 * fixture loads a good scene from a temporary folder, and each case then overwrites the same
 * Bad.json and tries to load it. The remaining tests cover values and depth just inside the
 * limits, a refused asynchronous load and extreme nesting. The error list has to be emptied
 * between cases, because the check insists on exactly one entry.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.hpp"
#include "engine/app/Application.hpp"

#include <cmath>

using namespace engine;
using namespace data_test;

namespace {

/// A scene whose first root would wake a probe if anything of the file were kept, then `object`.
std::string SceneWith(const std::string& object) {
  // Early takes index 0, so the object under test is at /objects/1, where most expected paths
  // begin. Early also serves as a valid target for references.
  return R"({"objects": [{"name": "Early", "components": [{"type": "DataProbe"}]}, )" + object + "]}";
}

// The leaf adds a level to the wrappers: NestedObjects(2) gives L, L, Leaf, which is three levels
// deep.
std::string NestedObjects(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"name": "L", "children": [)";
  text += R"({"name": "Leaf"})";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

// Every entry in words must occur somewhere in the one error logged; what merely labels the case
// in a failure trace.
struct Case {
  std::string what;
  std::string file;
  std::vector<std::string> words;
};

std::vector<Case> Cases() {
  // Puts the given fields into the only component of object A, so a fault in speed is reported at
  // /objects/1/components/0/speed.
  const auto sampler = [](const std::string& fields) {
    return SceneWith(R"({"name": "A", "components": [{"type": "DataSampler", )" + fields + "}]}");
  };
  return {
      {"unknown component type", SceneWith(R"({"name": "A", "components": [{"type": "Nope"}]})"),
       {"/objects/1/components/0/type", "unknown component type \"Nope\""}},
      {"unknown field", sampler(R"("spd": 1)"),
       {"/objects/1/components/0/spd", "unknown field \"spd\"", "speed"}},
      {"string for a number", sampler(R"("speed": "fast")"),
       {"/objects/1/components/0/speed", "expected a number", "\"fast\""}},
      {"fraction for an integer", sampler(R"("count": 1.5)"), {"/count", "expected an integer"}},
      {"number for a boolean", sampler(R"("flag": 1)"), {"/flag", "expected a boolean"}},
      {"number for a string", sampler(R"("label": 3)"), {"/label", "expected a string"}},
      {"unknown enum name", sampler(R"("mood": "Sleepy")"), {"/mood", "one of \"Calm\" \"Angry\""}},
      {"short vector", sampler(R"("offset": [1, 2])"), {"/offset", "an array of 3 numbers"}},
      {"bad list element", sampler(R"("weights": [1, "x"])"),
       {"/objects/1/components/0/weights/1", "expected a number"}},
      {"reference to nothing", sampler(R"("target": {"ref": "Missing/Thing"})"),
       {"/objects/1/components/0/target", "\"Missing/Thing\" names no object"}},
      {"list reference to nothing", sampler(R"("waypoints": [{"ref": "Early"}, {"ref": "Ghost"}])"),
       {"/waypoints/1", "\"Ghost\" names no object"}},
      {"component that is not there", sampler(R"("probe": {"ref": "A", "component": "DataProbe"})"),
       {"/probe", "has no component 'DataProbe'"}},
      {"plain string for a reference", sampler(R"("target": "Early")"), {"/target", "{\"ref\""}},
      {"missing template", sampler(R"("prefab": {"template": "Animals/Nobody"})"),
       {"/prefab", "Animals/Nobody", "no resource"}},
      {"template climbing out", sampler(R"("prefab": {"template": "../Scenes/Good"})"),
       {"/prefab", "climbs out"}},
      {"absolute template", sampler(R"("prefab": {"template": "/etc/passwd"})"), {"/prefab", "is absolute"}},
      {"refused template", sampler(R"("prefab": {"template": "Broken"})"),
       {"/objects/1/components/0/prefab", "Broken.json", "/components/0/count", "expected an integer"}},
      {"event method not bindable",
       sampler(R"("onTap": [{"target": "Early", "component": "DataProbe", "method": "Explode"}])"),
       {"/onTap/0", "method"}},
      {"event target missing",
       sampler(R"("onTap": [{"target": "Nobody", "component": "DataProbe", "method": "Ping"}])"),
       {"/onTap/0", "\"Nobody\" names no object"}},
      {"unknown object key", SceneWith(R"({"name": "A", "colour": [1, 1, 1]})"),
       {"/objects/1/colour", "unknown key \"colour\""}},
      {"object without name", SceneWith(R"({"components": []})"), {"/objects/1", "\"name\""}},
      {"name not a string", SceneWith(R"({"name": 5})"), {"/objects/1/name", "expected a string"}},
      {"unknown transform key", SceneWith(R"({"name": "A", "transform": {"pos": [0, 0, 0]}})"),
       {"/objects/1/transform/pos", "unknown key \"pos\""}},
      {"bad rotation", SceneWith(R"({"name": "A", "transform": {"rotation": [0, 90]}})"),
       {"/objects/1/transform/rotation", "an array of 3 numbers"}},
      {"components not a list", SceneWith(R"({"name": "A", "components": {}})"),
       {"/objects/1/components", "an array of components"}},
      {"child refused", SceneWith(R"({"name": "A", "children": [{"name": "B", "tag": false}]})"),
       {"/objects/1/children/0/tag", "expected a string"}},
      {"unknown top-level key", R"({"objects": [], "lights": []})", {"/lights", "unknown key \"lights\""}},
      {"not a scene", "[]", {"the top level", "{\"objects\""}},
      {"malformed JSON", "{\n  \"objects\": [\n    {\"name\": }\n  ]\n}",
       {"malformed JSON", "line 3", "column"}},
      {"empty file", "", {"the file is empty"}},
      {"white space only", " \n\t\n", {"only white space"}},
      {"NUL byte", "{\"objects\": [\n  {\"name\": \"A\"}" + std::string(1, '\0') + "]}",
       {"a NUL byte", "line 2, column 16"}},
      {"integer beyond its type", sampler(R"("count": 2147483648)"),
       {"/count", "expected an integer from -2147483648 to 2147483647", "2147483648"}},
      {"negative for an unsigned", sampler(R"("serial": -1)"), {"/serial", "an integer from 0 to 65535"}},
      {"finite double beyond float", sampler(R"("speed": 1e300)"), {"/speed", "expected a number from", "1e+300"}},
      {"list element beyond float", sampler(R"("weights": [1, -1e39])"), {"/weights/1", "expected a number from"}},
      {"count above its bound", sampler(R"("lives": 10)"), {"/lives", "expected an integer from 0 to 9", "10"}},
      {"count below its bound", sampler(R"("lives": -1)"), {"/lives", "expected an integer from 0 to 9"}},
      {"fraction above its bound", sampler(R"("share": 1.5)"), {"/share", "expected a number from 0 to 1"}},
      {"number too large", sampler(R"("speed": 1e400)"), {"malformed JSON", "1e400"}},
      {"repeated key", SceneWith(R"({"name": "A", "name": "B"})"), {"/objects/1", "\"name\" appears twice"}},
      {"objects nested too deeply", SceneWith(NestedObjects(64)), {"nested deeper than 64 levels"}},
  };
}

/// A catalogue with a good scene to stand in and the bad one under test.
class LoadRefusalTest : public DataTest {
protected:
  void SetUp() override {
    DataTest::SetUp();
    // Bad is listed before its file exists; each test writes that file later, and Good loads
    // without it.
    folder.Write("Scenes/catalogue.json", R"({"scenes": ["Good", "Bad"]})");
    folder.Write("Scenes/Good.json", R"({"objects": [{"name": "Resident", "components": [{"type": "DataProbe"}]}]})");
    // Used by the "refused template" case, whose error must give both the referring field in the
    // scene and the faulty count inside this template.
    folder.Write("Resources/Broken.json",
                 R"({"name": "Broken", "components": [{"type": "DataSampler", "count": "many"}]})");
    SceneManager::SetRoot(folder.path() / "Scenes");
    Resources::SetRoot(folder.path() / "Resources");
    ASSERT_TRUE(SceneManager::LoadScene("Good"));
    // Loading Good woke Resident's probe. Clearing the log afterwards makes any later count the
    // doing of the file under test.
    ProbeLog::Clear();
  }

  void WriteBad(const std::string& text) { folder.Write("Scenes/Bad.json", text); }

  /// The good scene is as it was and nothing of the bad file woke.
  void ExpectGoodSceneKept() {
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Good");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_NE(Scene::Find("Resident"), nullptr);
    EXPECT_EQ(Scene::Find("Early"), nullptr);
    // Zero wakes and zero destroys also rule out that Good was torn down and loaded again, which
    // the name checks above would not notice.
    EXPECT_EQ(ProbeLog::awakes, 0);
    EXPECT_EQ(ProbeLog::destroys, 0);
  }

  TempFolder folder;
};

}  // namespace

TEST_F(LoadRefusalTest, EachBadFileIsRefusedWithOneMessageAndTheSceneKept) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    errors.clear();
    WriteBad(c.file);
    EXPECT_FALSE(SceneManager::LoadScene("Bad"));
    // Copied because the case is const; the scene name and file name are expected in the message
    // of every case.
    std::vector<std::string> words = c.words;
    words.push_back("Scene 'Bad' refused");
    words.push_back("Bad.json");
    ExpectOneErrorWith(words);
    ExpectGoodSceneKept();
  }
}

TEST_F(LoadRefusalTest, ObjectsAtTheDepthLimitLoad) {
  // 63 wrappers and the leaf make exactly 64 levels, the deepest that loads. The table's
  // NestedObjects(64) makes 65 and is refused.
  WriteBad(SceneWith(NestedObjects(63)));
  EXPECT_TRUE(SceneManager::LoadScene("Bad")) << (errors.empty() ? "" : errors[0]);
  EXPECT_NE(Scene::Find("Early"), nullptr);
}

TEST_F(LoadRefusalTest, NumbersAtTheEndsOfTheirRangesLoadAndCopy) {
  // Each value is at or just inside an end of its range; 3.4028234e38 lies slightly below the
  // largest float. The whole number 1 is also accepted for the fractional share.
  WriteBad(SceneWith(R"({"name": "A", "components": [{"type": "DataSampler", "count": -2147483648,
      "serial": 65535, "lives": 9, "share": 1, "speed": 3.4028234e38, "weights": [-3.4028234e38]}]})"));
  ASSERT_TRUE(SceneManager::LoadScene("Bad")) << (errors.empty() ? "" : errors[0]);
  const GameObject* loaded = Scene::Find("A");
  ASSERT_NE(loaded, nullptr);
  // The values are read from a copy of the loaded object, so both loading and Instantiate must
  // preserve them.
  const auto& copy = *Instantiate(*loaded).GetComponent<DataSampler>();
  EXPECT_EQ(copy.count, -2147483648);
  EXPECT_EQ(copy.serial, 65535);
  EXPECT_EQ(copy.lives, 9);
  EXPECT_EQ(copy.share, 1.0f);
  // Finite means that the value near the limit did not turn into infinity when narrowed to float.
  EXPECT_TRUE(std::isfinite(copy.speed));
  EXPECT_TRUE(std::isfinite(copy.weights.at(0)));
}

TEST_F(LoadRefusalTest, RefusedAsyncLoadCompletesFailedAndKeepsTheScene) {
  WriteBad(SceneWith(R"({"name": "A", "components": [{"type": "DataSampler", "speed": "fast"}]})"));
  AsyncOperation op = SceneManager::LoadSceneAsync("Bad");
  // The refusal is not reported within the call itself. Two frames are stepped before looking
  // again, without fixing which of them completes the load.
  EXPECT_FALSE(op.isDone());
  Application::Step(1.0f / 60.0f);
  Application::Step(1.0f / 60.0f);
  EXPECT_TRUE(op.isDone());
  // A failed load still counts as done, so code waiting on isDone() does not wait for ever.
  EXPECT_TRUE(op.failed());
  ExpectOneErrorWith({"/objects/1/components/0/speed", "expected a number"});
  ExpectGoodSceneKept();
}

TEST_F(LoadRefusalTest, DepthBombsAreRefusedWithoutCrashing) {
  // Far beyond the limit of 64, and deep enough to threaten the stack of a parser that recursed
  // once per level.
  constexpr int kLevels = 100000;
  // One bomb nests arrays, the other objects. The 1 gives the innermost key a value, so both texts
  // are well-formed JSON and depth is the sole reason to refuse them.
  const std::pair<std::string, std::string> bombs[] = {
      {std::string(kLevels, '['), std::string(kLevels, ']')},
      {[] {
         std::string s;
         for (int i = 0; i < kLevels; ++i) s += R"({"a":)";
         return s;
       }(),
       "1" + std::string(kLevels, '}')},
  };
  for (const auto& [open, close] : bombs) {
    errors.clear();
    WriteBad(R"({"objects": )" + open + close + "}");
    EXPECT_FALSE(SceneManager::LoadScene("Bad"));
    ExpectOneErrorWith({"Bad.json", "nested deeper than"});
    ExpectGoodSceneKept();
  }
}
