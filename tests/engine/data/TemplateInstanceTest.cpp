/*
 * Each test writes a scene into a temporary folder, loads it through SceneManager, and then checks
 * either the objects that were built or the single error that was reported. Templates are looked
 * up under the Resources root, which SetUp points at the shared fixtures; tests that write their
 * own templates move it to the temporary folder. The root must be set before Load, because
 * templates are resolved while the scene loads.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.hpp"

using namespace engine;
using namespace data_test;

namespace {

/// `levels` objects, one inside the other, the innermost being `leaf`.
std::string Chain(int levels, const std::string& leaf = R"({"name": "End"})") {
  // The leaf is wrapped in levels - 1 objects, so it sits at depth levels itself: Chain(3) nests
  // C, C, End. With levels at 1 or below neither loop runs and the leaf comes back alone.
  std::string text;
  for (int i = 0; i < levels - 1; ++i) text += R"({"name": "C", "children": [)";
  text += leaf;
  for (int i = 0; i < levels - 1; ++i) text += "]}";
  return text;
}

/// Scenes that place the fixture wolf as objects, in a folder of their own so the Resources
/// root can be the shared fixtures.
class TemplateInstanceTest : public DataTest {
protected:
  void SetUp() override {
    DataTest::SetUp();
    SceneManager::SetRoot(folder.path() / "Scenes");
    Resources::SetRoot(Fixtures() / "Resources");
  }

  bool Load(const std::string& scene) {
    // Both files are rewritten on each call, so one test can load many scenes in turn, all under
    // the name Yard.
    folder.Write("Scenes/catalogue.json", R"({"scenes": ["Yard"]})");
    folder.Write("Scenes/Yard.json", scene);
    return SceneManager::LoadScene("Yard");
  }

  TempFolder folder;
};

}  // namespace

TEST_F(TemplateInstanceTest, PlacedTemplateIsACopyNamedAndPosedByTheEntry) {
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Pack", "children": [
      {"template": "Animals/Wolf", "name": "Alpha", "transform": {"position": [5, 0, 0]}},
      {"template": "Animals/Wolf"}]},
    {"name": "Keeper", "components": [{"type": "DataSampler",
      "target": {"ref": "Pack/Alpha/Head"},
      "probe": {"ref": "Pack/Alpha/Tail", "component": "DataProbe"},
      "waypoints": [{"ref": "Pack/Alpha"}, {"ref": "Pack/Wolf"}]}]}]})"))
      << (errors.empty() ? "" : errors[0]);

  GameObject* alpha = Scene::Find("Pack/Alpha");
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->tag(), "Animal");
  EXPECT_EQ(alpha->transform().localPosition(), glm::vec3(5, 0, 0)) << "the entry's position wins";
  EXPECT_EQ(alpha->transform().localScale(), glm::vec3(2, 2, 2)) << "the template's scale stays";
  const DataSampler* sampler = alpha->GetComponent<DataSampler>();
  ASSERT_NE(sampler, nullptr);
  EXPECT_EQ(sampler->label, "grey");
  EXPECT_EQ(sampler->weights, (std::vector<float>{0.1f, 0.2f, 0.7f}));
  ASSERT_TRUE(sampler->target);
  EXPECT_EQ(&sampler->target->transform().parent()->gameObject(), alpha)
      << "references inside the template point into this copy";
  EXPECT_EQ(sampler->prefab.get(), Resources::Load("Animals/Cub")) << "templates stay templates";
  EXPECT_FALSE(alpha->transform().Find("Tail")->gameObject().activeSelf());

  const DataSampler* keeper = Scene::Find("Keeper")->GetComponent<DataSampler>();
  // The scene's path Pack/Alpha/Head and the template's own inner reference must end at the same
  // object.
  EXPECT_EQ(keeper->target.get(), sampler->target.get());
  ASSERT_TRUE(keeper->probe);
  // The reference resolves even though Tail is inactive and its probe is disabled.
  EXPECT_FALSE(keeper->probe->enabled());
  ASSERT_EQ(keeper->waypoints.size(), 2u);
  EXPECT_EQ(keeper->waypoints[0].get(), alpha);
  ASSERT_TRUE(keeper->waypoints[1]);
  EXPECT_NE(keeper->waypoints[1].get(), alpha) << "an unnamed copy keeps the template's name";
  // This entry has no transform, so the position is the template's own, where Alpha's entry
  // replaced it with (5, 0, 0).
  EXPECT_EQ(keeper->waypoints[1]->transform().localPosition(), glm::vec3(1, 0, 2));
  EXPECT_EQ(ProbeLog::awakes, 2) << "each copy's Head woke once, the disabled Tails did not";
}

TEST_F(TemplateInstanceTest, BadPlacementsAreRefusedWithOneMessage) {
  // Self closes a loop within one file; A and B close one across two, as A places B, which places
  // A again while A is still loading.
  folder.Write("Resources/Loop/Self.json", R"({"name": "Self", "children": [{"template": "Loop/Self"}]})");
  folder.Write("Resources/Loop/A.json", R"({"name": "A", "children": [{"template": "Loop/B"}]})");
  folder.Write("Resources/Loop/B.json", R"({"name": "B", "children": [{"template": "Loop/A"}]})");
  // Forty levels stay under the cap by themselves, but placed at level 31 of the scene the
  // innermost object lands at 31 + 40 - 1 = 70, past 64.
  folder.Write("Resources/Deep/Chain.json", Chain(40));
  const struct {
    const char* what;
    std::string object;
    std::vector<std::string> words;
  } cases[] = {
      {"missing template", R"({"template": "Animals/Nobody"})", {"/objects/0/template", "no resource"}},
      {"climbing path", R"({"template": "../Scenes/Yard"})", {"/objects/0/template", "climbs out"}},
      {"absolute path", R"({"template": "/etc/passwd"})", {"/objects/0/template", "is absolute"}},
      {"path not a string", R"({"template": 3})", {"/objects/0/template", "a resource path"}},
      {"name not a string", R"({"template": "Animals/Cub", "name": 1})", {"/objects/0/name", "a string"}},
      {"components on an instance", R"({"template": "Animals/Cub", "components": []})",
       {"/objects/0/components", "unknown key", "a template instance"}},
      {"template holding itself", R"({"template": "Loop/Self"})", {"/objects/0/template", "already being loaded"}},
      {"cycle of two templates", R"({"template": "Loop/A"})", {"/objects/0/template", "already being loaded"}},
      {"nesting cap once placed",
       Chain(31, R"({"template": "Deep/Chain"})"),
       {"nested deeper than 64 levels once the template is placed"}},
  };
  // The loops and the deep chain exist only in the temporary folder, so the root moves there and
  // the fixture templates are out of reach. Cub is therefore written again, with a DataProbe that
  // would raise ProbeLog::awakes if a refused scene still woke its copy.
  Resources::SetRoot(folder.path() / "Resources");
  folder.Write("Resources/Animals/Cub.json", R"({"name": "Cub", "components": [{"type": "DataProbe"}]})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the previous case's message, so that the count of one covers this load alone.
    errors.clear();
    // The case's object is the first array element, which is why the expected locations begin with
    // /objects/0.
    EXPECT_FALSE(Load(R"({"objects": [)" + c.object + "]}"));
    std::vector<std::string> words = c.words;
    // The message has to name the scene file even when the loop itself lies in the template files.
    words.push_back("Yard.json");
    ExpectOneErrorWith(words);
    EXPECT_EQ(ProbeLog::awakes, 0);
  }
}

TEST_F(TemplateInstanceTest, InstanceAtTheNestingCapLoads) {
  Resources::SetRoot(folder.path() / "Resources");
  // The template's root takes the place of level 31 instead of adding a level, so the innermost
  // object is at 31 + 34 - 1 = 64, exactly the cap.
  folder.Write("Resources/Deep/Chain.json", Chain(34));
  EXPECT_TRUE(Load(R"({"objects": [)" + Chain(31, R"({"template": "Deep/Chain"})") + "]}")) << (errors.empty() ? "" : errors[0]);
}
