#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/DataCheck.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/scene/FieldTraits.hpp"
#include "engine/scene/GameObject.hpp"
#include "support/EngineFixture.hpp"

namespace {

/// A component that cannot do without a target, its stops and a label; a spare it can.
class NeedyProbe : public engine::Behaviour {
public:
  engine::Ref<engine::GameObject> target;
  std::vector<engine::Ref<engine::GameObject>> stops;
  std::string label;
  engine::Ref<engine::GameObject> spare;

  static void Fields(engine::FieldList& f) {
    Behaviour::Fields(f);
    f("target", &NeedyProbe::target, engine::kRequired)("stops", &NeedyProbe::stops, engine::kRequired)(
        "label", &NeedyProbe::label, engine::kRequired)("spare", &NeedyProbe::spare);
  }
};

class DataCheckTest : public testing_support::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::ComponentRegistry::Register<NeedyProbe>();
    const auto folder = std::filesystem::path(MENAGERIE_TEST_FIXTURES) / "data" / "check";
    engine::SceneManager::SetRoot(folder / "Scenes");
    engine::Resources::SetRoot(folder / "Resources");
  }
};

}  // namespace

// The fixture holds, in order: a scene that does not load; a scene whose inactive child lacks
// its target and has an empty stop, and which places a template lacking its stops; that
// template; a data file that is no template (skipped as named); a template with an empty label.
TEST_F(DataCheckTest, ReportsEveryUnsetRequiredFieldByFileObjectComponentAndField) {
  const std::vector<std::string> found = engine::CheckDataFiles({"Props/Palette"});
  ASSERT_EQ(found.size(), 6u) << ::testing::PrintToString(found);
  EXPECT_EQ(found[0].rfind("Scenes/Broken.json: refused: at /objects/0/components/0/target", 0), 0u) << found[0];
  EXPECT_NE(found[0].find("Pump/Nowhere"), std::string::npos) << found[0];
  const std::vector<std::string> rest(found.begin() + 1, found.end());
  EXPECT_EQ(rest, (std::vector<std::string>{
                      "Scenes/Yard.json, Yard/Shed, NeedyProbe, target: missing",
                      "Scenes/Yard.json, Yard/Shed, NeedyProbe, stops: missing",
                      "Scenes/Yard.json, Yard/Crate/Lid, NeedyProbe, stops: missing",
                      "Resources/Props/Crate.json, Crate/Lid, NeedyProbe, stops: missing",
                      "Resources/Props/Sign.json, Sign, NeedyProbe, label: missing",
                  }));
  EXPECT_TRUE(errors.empty()) << "the check reports, it does not log: " << errors.front();
}

TEST_F(DataCheckTest, AFileThatIsNoTemplateIsRefusedUnlessNamed) {
  const std::vector<std::string> found = engine::CheckDataFiles();
  const auto palette = std::find_if(found.begin(), found.end(), [](const std::string& line) {
    return line.rfind("Resources/Props/Palette.json: refused:", 0) == 0;
  });
  EXPECT_NE(palette, found.end()) << ::testing::PrintToString(found);
}
