/*
 * Checks how Resources turns a path into a cached GameObject template, and which paths and files
 * it turns down. The fixture writes known JSON files into a temporary folder and makes part of it
 * the root; tests then compare returned pointers, because identity shows whether a template was
 * reused or built again. A refusal has to give null or an empty result together with a single
 * logged error holding the listed words. Since `errors` gathers over a whole test, it is cleared
 * before a further check that counts it.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.hpp"
#include "engine/app/Application.hpp"

using namespace engine;
using namespace data_test;

namespace {

// One probe component is enough for the typed load to find something. LoadText is also compared
// with this text character for character.
constexpr const char* kFox = R"({"name": "Fox", "components": [{"type": "DataProbe"}]})";

/// A resources folder `<temp>/Resources` with a valid template just outside it, so that a path
/// escaping the folder would find something to load.
class ResourcesTest : public DataTest {
protected:
  void SetUp() override {
    DataTest::SetUp();
    root = folder.path() / "Resources";
    folder.Write("Resources/Animals/Fox.json", kFox);
    folder.Write("Outside.json", kFox);
    folder.Write("Secret/Fox.json", kFox);
    // Load paths are relative to this root and leave out the extension: "Animals/Fox" stands for
    // Resources/Animals/Fox.json.
    Resources::SetRoot(root);
  }

  TempFolder folder;
  std::filesystem::path root;
};

}  // namespace

TEST_F(ResourcesTest, PathsThatLeaveTheFolderAreRefused) {
  struct Case {
    std::string path;
    std::string words;
  };
  // The second case steps down one folder and up two, so it ends one level above the root although
  // it starts inside. The fourth names an existing file by its absolute path, which shows that the
  // form of the path is what gets it refused.
  const Case cases[] = {
      {"../Outside", "climbs out"},
      {"Animals/../../Outside", "climbs out"},
      {"/etc/passwd", "is absolute"},
      {(root.parent_path() / "Outside").string(), "is absolute"},
      {"Animals\\Fox", "backslash"},
      {"", "is empty"},
      {"Animals//Fox", "empty folder name"},
      {"Animals/", "empty folder name"},
      {"./Animals/Fox", "\".\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    errors.clear();
    EXPECT_EQ(Resources::Load(c.path), nullptr);
    ExpectOneErrorWith({"Resources", c.words, "expected a path inside the resources folder"});
  }
}

TEST_F(ResourcesTest, LinkLeadingOutsideIsRefusedAndOneInsideIsFollowed) {
  // The first argument is the existing folder and the second is the new link. Both link paths look
  // harmless as text, so only resolving them on disk can tell Out, which ends in Secret, from
  // Pets, which ends in Animals.
  std::filesystem::create_directory_symlink(folder.path() / "Secret", root / "Out");
  std::filesystem::create_directory_symlink(root / "Animals", root / "Pets");
  EXPECT_EQ(Resources::Load("Out/Fox"), nullptr);
  ExpectOneErrorWith({"Out/Fox", "leads outside the resources folder"});
  errors.clear();
  const GameObject* viaLink = Resources::Load("Pets/Fox");
  ASSERT_NE(viaLink, nullptr);
  // Equal pointers mean the cache goes by the resolved file and not by the path that was asked
  // for.
  EXPECT_EQ(viaLink, Resources::Load("Animals/Fox")) << "one file, one template";
  EXPECT_TRUE(errors.empty());
}

TEST_F(ResourcesTest, MissingResourceIsNullWithOneLogLine) {
  EXPECT_EQ(Resources::Load("Animals/Nobody"), nullptr);
  ExpectOneErrorWith({"Animals/Nobody", "no resource"});
  EXPECT_TRUE(logs.empty());
}

TEST_F(ResourcesTest, FileIsReadOnceAndItsTemplateOutlivesAReset) {
  const GameObject* first = Resources::Load("Animals/Fox");
  ASSERT_NE(first, nullptr);
  // Rewriting the file makes a second read visible: had the next Load gone to disk, the name would
  // be "Changed" instead of "Fox".
  folder.Write("Resources/Animals/Fox.json", R"({"name": "Changed"})");
  EXPECT_EQ(Resources::Load("Animals/Fox"), first);
  Application::Reset();
  EXPECT_NE(Resources::root(), root) << "Reset restores the default folder";
  Resources::SetRoot(root);
  // The same pointer after a Reset means that templates stay in memory, so a pointer taken earlier
  // can still be dereferenced, as the next line does.
  EXPECT_EQ(Resources::Load("Animals/Fox"), first);
  EXPECT_EQ(first->name(), "Fox");
}

TEST_F(ResourcesTest, TypedLoadGivesTheRootComponent) {
  const DataProbe* probe = Resources::Load<DataProbe>("Animals/Fox");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(&probe->gameObject(), Resources::Load("Animals/Fox"));
  // The template exists but lacks the requested type, so the typed form gives null and logs that,
  // while the untyped load above still succeeds.
  EXPECT_EQ(Resources::Load<DataSampler>("Animals/Fox"), nullptr);
  ExpectOneErrorWith({"Animals/Fox", "has no DataSampler"});
}

TEST_F(ResourcesTest, RefusedTemplateIsNotCachedAndNamesFileAndPlace) {
  folder.Write("Resources/Bad.json", R"({"name": "Bad", "components": [{"type": "DataSampler", "speed": "fast"}]})");
  // The second attempt has to log the same error again, which shows that the failure itself is not
  // remembered. The place is a JSON pointer: /components/0/speed is the `speed` key of the first
  // component.
  for (int attempt = 0; attempt < 2; ++attempt) {
    errors.clear();
    EXPECT_EQ(Resources::Load("Bad"), nullptr);
    ExpectOneErrorWith({"Bad.json", "/components/0/speed", "expected a number", "\"fast\""});
  }
  folder.Write("Resources/Bad.json", R"({"name": "Bad", "components": [{"type": "DataSampler", "speed": 2}]})");
  errors.clear();
  ASSERT_NE(Resources::Load("Bad"), nullptr) << "a refused file is read again once fixed";
}

TEST_F(ResourcesTest, TemplatesThatContainThemselvesAreRefused) {
  folder.Write("Resources/Loop/Self.json",
               R"({"name": "Self", "components": [{"type": "DataSampler", "prefab": {"template": "Loop/Self"}}]})");
  folder.Write("Resources/Loop/A.json",
               R"({"name": "A", "components": [{"type": "DataSampler", "prefab": {"template": "Loop/B"}}]})");
  folder.Write("Resources/Loop/B.json",
               R"({"name": "B", "components": [{"type": "DataSampler", "prefab": {"template": "Loop/A"}}]})");
  // Self refers straight back to itself, while A reaches itself through B. Both are caught at the
  // point where a prefab field asks for a template whose own load has not finished.
  for (const char* path : {"Loop/Self", "Loop/A"}) {
    SCOPED_TRACE(path);
    errors.clear();
    EXPECT_EQ(Resources::Load(path), nullptr);
    ExpectOneErrorWith({"already being loaded", "/components/0/prefab"});
  }
  errors.clear();
  // B was reached while A was loading. If a half-built B had been kept then, this call would
  // return it instead of null.
  EXPECT_EQ(Resources::Load("Loop/B"), nullptr) << "nothing of the cycle was cached";
}

TEST_F(ResourcesTest, ReferencesInATemplateStartAtItsRoot) {
  folder.Write("Resources/Pen.json", R"({
    "name": "Pen",
    "components": [{"type": "DataSampler", "waypoints": [{"ref": "Pen"}, {"ref": "Pen/Door"}]}],
    "children": [{"name": "Door"}]
  })");
  const DataSampler* s = Resources::Load<DataSampler>("Pen");
  ASSERT_NE(s, nullptr) << (errors.empty() ? "" : errors[0]);
  // "Pen" alone is the root itself and "Pen/Door" its child, so a reference path begins with the
  // root's own name. That is why the bare "Door" in Pen2 below names nothing.
  EXPECT_EQ(s->waypoints.at(0).get(), Resources::Load("Pen"));
  EXPECT_EQ(s->waypoints.at(1).get()->name(), "Door");

  folder.Write("Resources/Pen2.json", R"({
    "name": "Pen2",
    "components": [{"type": "DataSampler", "target": {"ref": "Door"}}],
    "children": [{"name": "Door"}]
  })");
  errors.clear();
  EXPECT_EQ(Resources::Load("Pen2"), nullptr);
  ExpectOneErrorWith({"/components/0/target", "\"Door\" names no object"});
}

TEST_F(ResourcesTest, ProbingListingAndReadingTextLogNothingForWhatIsMissing) {
  // Wolf.json holds an object named Fox, yet it is listed as Animals/Wild/Wolf: resource paths
  // come from the file's place, not from the name inside. Listing also enters subfolders and
  // passes over notes.txt.
  folder.Write("Resources/Animals/Wild/Wolf.json", kFox);
  folder.Write("Resources/Animals/notes.txt", "not a resource");
  EXPECT_TRUE(Resources::Exists("Animals/Fox"));
  EXPECT_FALSE(Resources::Exists("Animals/Nobody"));
  EXPECT_FALSE(Resources::Exists("Animals")) << "a folder is not a resource";
  EXPECT_FALSE(Resources::Exists("../Outside")) << "a refused path reads as absent";
  EXPECT_EQ(Resources::List("Animals"), (std::vector<std::string>{"Animals/Fox", "Animals/Wild/Wolf"}));
  EXPECT_TRUE(Resources::List("Plants").empty());
  EXPECT_EQ(Resources::LoadText("Animals/Fox"), std::optional<std::string>(kFox));
  EXPECT_EQ(Resources::LoadText("Animals/Nobody"), std::nullopt);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(logs.empty());
}

TEST_F(ResourcesTest, ListingAndReadingTextRefuseFoldersOutside) {
  // Secret exists and holds a valid file, so an empty list for it comes from the refusal and not
  // from a lack of content.
  for (const char* path : {"../Secret", "/etc"}) {
    SCOPED_TRACE(path);
    errors.clear();
    EXPECT_TRUE(Resources::List(path).empty());
    ExpectOneErrorWith({"cannot list", "expected a path inside the resources folder"});
    errors.clear();
    EXPECT_EQ(Resources::LoadText(path), std::nullopt);
    ExpectOneErrorWith({"cannot load", "expected a path inside the resources folder"});
  }
}
