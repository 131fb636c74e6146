/*
 * Checks loading by name and by index, at once and deferred, against catalogue and scene files
 * read from a root folder. The fixture points the scene and resource roots at the shared test
 * data, and some tests then move the scene root to a temporary folder they fill themselves.
 * Results are read from the live scene, the collected errors, the announced scene names and the
 * counters in ProbeLog. A direct load is checked as soon as it returns, while a deferred one needs
 * Application steps before its operation finishes.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.hpp"
#include "engine/app/Application.hpp"
#include "engine/data/SceneFile.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;
using namespace data_test;

namespace {

using testing_support::kFrame;

class SceneManagerTest : public DataTest {
protected:
  void SetUp() override {
    DataTest::SetUp();
    SceneManager::SetRoot(Fixtures() / "Scenes");
    Resources::SetRoot(Fixtures() / "Resources");
    // Names are appended in the order the loads announce them, so comparing the whole list also
    // catches a repeated or misplaced announcement.
    SceneManager::sceneLoaded().AddListener([this](Scene& s) { announced.push_back(s.name()); });
  }

  // Keeps the order the scene gives its roots, so the comparisons check order as well as presence.
  static std::vector<std::string> RootNames() {
    std::vector<std::string> names;
    for (GameObject* root : Scene::Active().GetRootGameObjects()) names.push_back(root->name());
    return names;
  }

  std::vector<std::string> announced;
};

}  // namespace

TEST_F(SceneManagerTest, LoadByNameBuildsTheLiveSceneWithItsReferences) {
  // The size is tested first because a load could fail without logging anything, and errors[0]
  // would then read past the end.
  ASSERT_TRUE(SceneManager::LoadScene("Meadow")) << (errors.empty() ? "" : errors[0]);
  Scene& scene = SceneManager::GetActiveScene();
  EXPECT_EQ(scene.name(), "Meadow");
  EXPECT_EQ(scene.buildIndex(), 0);
  EXPECT_EQ(SceneManager::sceneCount(), 1) << "the start-up scene is gone";
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"Keeper", "Park", "Hidden"}));

  GameObject* keeper = Scene::Find("Keeper");
  GameObject* gate = Scene::Find("Park/Gate");
  ASSERT_NE(keeper, nullptr);
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(keeper->tag(), "Player");
  EXPECT_NEAR(gate->transform().position().x, 10.0f, 1e-5f);
  EXPECT_NEAR(gate->transform().position().z, 5.0f, 1e-5f);
  auto* s = keeper->GetComponent<DataSampler>();
  ASSERT_NE(s, nullptr);
  // These compare addresses: a reference read from the file must lead to the very object in the
  // live scene, not to an equal copy.
  EXPECT_EQ(s->target.get(), gate);
  EXPECT_EQ(s->probe.get(), gate->GetComponent<DataProbe>());
  ASSERT_EQ(s->waypoints.size(), 2u);
  EXPECT_EQ(s->waypoints[0].get(), Scene::Find("Park"));
  EXPECT_EQ(s->waypoints[1].get(), keeper);
  EXPECT_EQ(s->prefab.get(), Resources::Load("Animals/Wolf"));
  // Nothing in the test adds a listener, so the single ping shows that the load itself bound the
  // event to Gate's probe.
  s->onTap.Invoke();
  EXPECT_EQ(gate->GetComponent<DataProbe>()->pings, 1);

  EXPECT_FALSE(Scene::Find("Hidden")->activeSelf());
  EXPECT_EQ(ProbeLog::awakes, 2) << "Keeper and Gate wake; Hidden stays asleep";
  // One entry is recorded per Awake. Waking each root as soon as it was placed would give 1 for
  // Keeper and 2 for Gate instead of 3 and 3.
  EXPECT_EQ(ProbeLog::rootsAtAwake, (std::vector<std::size_t>{3, 3})) << "every root is placed before the first Awake";
  EXPECT_EQ(announced, (std::vector<std::string>{"Meadow"}));
  Application::Step(kFrame);
  EXPECT_EQ(ProbeLog::updates, 2);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SceneManagerTest, LoadByIndexReplacesTheSceneAndDestroysTheOldObjects) {
  ASSERT_TRUE(SceneManager::LoadScene(0));
  // Held through a Ref because the next load destroys the object: the Ref then tests false, where
  // a raw pointer would dangle.
  Ref<GameObject> keeper = Scene::Find("Keeper");
  ASSERT_TRUE(keeper);
  ASSERT_TRUE(SceneManager::LoadScene(1));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Barn");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_FALSE(keeper);
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"Stall"}));
  EXPECT_EQ(ProbeLog::destroys, 2) << "the two awake probes of Meadow ran OnDestroy";
  EXPECT_EQ(announced, (std::vector<std::string>{"Meadow", "Barn"}));
}

TEST_F(SceneManagerTest, AsyncLoadSwitchesAtALaterFrameStart) {
  ASSERT_TRUE(SceneManager::LoadScene("Meadow"));
  // The first pass goes from Meadow to Barn by name, the second back to Meadow by index 0, so both
  // overloads make a real switch.
  for (bool byIndex : {false, true}) {
    SCOPED_TRACE(byIndex ? "by index" : "by name");
    const std::string from = SceneManager::GetActiveScene().name();
    const std::string to = from == "Meadow" ? "Barn" : "Meadow";
    AsyncOperation op = byIndex ? SceneManager::LoadSceneAsync(to == "Meadow" ? 0 : 1)
                                : SceneManager::LoadSceneAsync(to);
    EXPECT_FALSE(op.isDone());
    EXPECT_FLOAT_EQ(op.progress(), 0.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), from) << "nothing changes inside the call";
    int frames = 0;
    // The cap of five keeps an operation that never finishes from hanging the test; the stricter
    // limit of two is checked below.
    while (!op.isDone() && frames < 5) {
      Application::Step(kFrame);
      ++frames;
    }
    EXPECT_TRUE(op.isDone());
    EXPECT_FALSE(op.failed());
    EXPECT_FLOAT_EQ(op.progress(), 1.0f);
    EXPECT_LE(frames, 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), to);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(SceneManagerTest, DontDestroyOnLoadObjectKeepsRunningAcrossLoads) {
  ASSERT_TRUE(SceneManager::LoadScene("Barn"));
  GameObject& keeper = GameObject::Create("Survivor");
  Ref<DataProbe> probe = keeper.AddComponent<DataProbe>();
  GameObject::DontDestroyOnLoad(keeper);
  ASSERT_TRUE(SceneManager::LoadScene("Meadow"));
  AsyncOperation op = SceneManager::LoadSceneAsync("Barn");
  // Three frames leave one to spare over the two a deferred load may take.
  Application::Advance(3 * kFrame, kFrame);
  ASSERT_TRUE(op.isDone());
  ASSERT_TRUE(probe);
  EXPECT_EQ(ProbeLog::destroys, 3) << "Barn's stall, then Meadow's two probes";
  // Earlier frames have already raised the counter, so only the difference over one step is
  // meaningful.
  const int updatesBefore = ProbeLog::updates;
  Application::Step(kFrame);
  EXPECT_EQ(ProbeLog::updates, updatesBefore + 2) << "the survivor and the new stall update";
  EXPECT_EQ(probe->gameObject().scene(), &Scene::Persistent());
}

TEST_F(SceneManagerTest, UnknownScenesAreRefusedAndTheSceneKept) {
  ASSERT_TRUE(SceneManager::LoadScene("Barn"));
  struct Case {
    std::string name;
    int index;
    std::string words;
  };
  // An empty name selects the load by index. With two scenes in the catalogue the valid indices
  // are 0 and 1, so 2 is the first one past the end.
  const Case cases[] = {{"Nope", -1, "no scene \"Nope\""}, {"", 2, "build index 2"}, {"", -1, "build index -1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    for (bool async : {false, true}) {
      errors.clear();
      if (async) {
        AsyncOperation op = c.name.empty() ? SceneManager::LoadSceneAsync(c.index)
                                           : SceneManager::LoadSceneAsync(c.name);
        // A refused request is finished at once, with no frame stepped.
        EXPECT_TRUE(op.isDone());
        EXPECT_TRUE(op.failed());
      } else {
        EXPECT_FALSE(c.name.empty() ? SceneManager::LoadScene(c.index) : SceneManager::LoadScene(c.name));
      }
      ExpectOneErrorWith({"SceneManager", c.words, "catalogue.json"});
      EXPECT_EQ(SceneManager::GetActiveScene().name(), "Barn");
      EXPECT_NE(Scene::Find("Stall"), nullptr);
    }
  }
  EXPECT_EQ(ProbeLog::destroys, 0);
}

TEST_F(SceneManagerTest, MissingOrBrokenCatalogueIsRefused) {
  TempFolder folder;
  SceneManager::SetRoot(folder.path());
  EXPECT_FALSE(SceneManager::LoadScene("Main"));
  ExpectOneErrorWith({"catalogue.json", "no such file"});
  // Each text is paired with words its error must contain. The oversized one is valid JSON behind
  // leading blanks, so its length alone is what gets it refused.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"scenes": ["A", "A"]})", "listed twice"},
      {R"({"scenes": ["../A"]})", "/scenes/0"},
      {R"({"scenes": [], "extra": 1})", "unknown key \"extra\""},
      {R"({"scenes": []})", "at /scenes: the catalogue is empty"},
      {R"({"scenes": "A"})", R"({"scenes": ["Name", ...]})"},
      {R"({"scenes": []})", "the catalogue is empty"},
      {std::string(scene_file::kMaxFileBytes, ' ') + R"({"scenes": ["A"]})", "over the size limit of 16 MiB"},
      {std::string("{\"scenes\": [\"A\0\"]}", 16), "a NUL byte"},
  };
  for (const auto& [text, words] : cases) {
    SCOPED_TRACE(text);
    errors.clear();
    // Every pass overwrites the same file under an unchanged root, so a load has to read the
    // catalogue again after a failure.
    folder.Write("catalogue.json", text);
    EXPECT_FALSE(SceneManager::LoadScene(0));
    ExpectOneErrorWith({"catalogue.json", words});
  }
}

TEST_F(SceneManagerTest, SwitchCallbacksMayQueueButNotNestLoads) {
  TempFolder folder;
  // Hall is listed but gets no file, which must not stop the other scenes from loading.
  folder.Write("catalogue.json", R"({"scenes": ["Hall", "Nested", "Queued", "Next"]})");
  folder.Write("Nested.json",
               R"({"objects": [{"name": "L", "components": [{"type": "DataLoaderOnAwake", "scene": "Next"}]}]})");
  folder.Write("Queued.json",
               R"({"objects": [{"name": "L", "components": [{"type": "DataLoaderOnAwake", "scene": "Next", "async": true}]}]})");
  folder.Write("Next.json", R"({"objects": [{"name": "Arrived"}]})");
  SceneManager::SetRoot(folder.path());

  EXPECT_TRUE(SceneManager::LoadScene("Nested"));
  // The inner load returns false from within Awake, while the outer one still succeeds and leaves
  // Nested active.
  EXPECT_EQ(DataLoaderOnAwake::results, std::vector<bool>{false});
  ExpectOneErrorWith({"cannot load scene 'Next'", "LoadSceneAsync"});
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Nested");

  errors.clear();
  EXPECT_TRUE(SceneManager::LoadScene("Queued"));
  ASSERT_EQ(DataLoaderOnAwake::operations.size(), 1u);
  Application::Advance(2 * kFrame, kFrame);
  EXPECT_TRUE(DataLoaderOnAwake::operations[0].isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Next");
  EXPECT_NE(Scene::Find("Arrived"), nullptr);
  EXPECT_TRUE(errors.empty());
}

// No frame runs between request and reset, so the load is still waiting. It must end as failed, or
// code polling isDone would wait forever.
TEST_F(SceneManagerTest, PendingAsyncLoadFailsWhenTheEngineIsReset) {
  AsyncOperation op = SceneManager::LoadSceneAsync("Barn");
  Application::Reset();
  EXPECT_TRUE(op.isDone());
  EXPECT_TRUE(op.failed());
}
