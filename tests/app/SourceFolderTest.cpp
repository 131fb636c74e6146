#include <gtest/gtest.h>

#include <fstream>

#include "SourceFolder.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

// A copied game: the executable's folder with a Src/ holding every required file but `left`.
void CopyDataWithout(const fs::path& src, std::string_view left) {
  for (const char* file : menagerie::kRequiredDataFiles) {
    if (file == left) continue;
    fs::create_directories((src / file).parent_path());
    std::ofstream(src / file) << "{}";
  }
}

TEST(SourceFolderTest, DataNextToTheExecutableComesFirst) {
  testing_support::TempDir install;
  CopyDataWithout(install.Path() / "Src", "");
  const auto found = menagerie::FindSourceFolder(install.Path() / "menagerie");
  EXPECT_EQ(found.folder, install.Path() / "Src") << found.problem;
}

TEST(SourceFolderTest, WithoutDataBesideItTheBuildsSourceTreeIsUsed) {
  testing_support::TempDir install;
  EXPECT_EQ(menagerie::FindSourceFolder(install.Path() / "menagerie").folder, fs::path(MENAGERIE_SRC_DIR));
}

// Each file missing from a copy is named, and the copy never falls back to the source tree.
TEST(SourceFolderTest, ACopyLackingAFileIsRefusedNamingIt) {
  for (const char* left : menagerie::kRequiredDataFiles) {
    SCOPED_TRACE(left);
    testing_support::TempDir install;
    CopyDataWithout(install.Path() / "Src", left);
    const auto found = menagerie::FindSourceFolder(install.Path() / "menagerie");
    EXPECT_FALSE(found.folder);
    EXPECT_NE(found.problem.find(left), std::string::npos) << found.problem;
    EXPECT_NE(found.problem.find((install.Path() / "Src").string()), std::string::npos) << found.problem;
  }
}

}  // namespace
