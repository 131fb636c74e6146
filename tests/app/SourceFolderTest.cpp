#include <gtest/gtest.h>

#include <fstream>

#include "SourceFolder.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

void WriteCatalogue(const fs::path& src) {
  fs::create_directories(src / "Scenes");
  std::ofstream(src / "Scenes" / "catalogue.json") << R"({"scenes": ["Main"]})";
}

TEST(SourceFolderTest, DataNextToTheExecutableComesFirst) {
  testing_support::TempDir install;
  WriteCatalogue(install.Path() / "Src");
  EXPECT_EQ(menagerie::FindSourceFolder(install.Path() / "menagerie"), install.Path() / "Src");
}

TEST(SourceFolderTest, FallsBackToTheBuiltInSourceTree) {
  testing_support::TempDir install;
  // A Src folder without a catalogue is not the game's data.
  fs::create_directories(install.Path() / "Src" / "Scenes");
  EXPECT_EQ(menagerie::FindSourceFolder(install.Path() / "menagerie"), fs::path(MENAGERIE_SRC_DIR));
}

}  // namespace
