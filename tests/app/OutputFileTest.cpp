#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "OutputFile.hpp"
#include "RunReport.hpp"
#include "support/TempDir.hpp"

namespace {

struct PathCase {
  const char* name;
  // Relative to a fresh folder that holds a file "taken", a folder "sub", a FIFO "pipe" and a
  // symbolic link "link" to "taken"; absolute paths name system files.
  const char* path;
  // Part of the problem named; empty when the path is fine.
  const char* problem;
};

class OutputPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(OutputPath, IsJudgedBeforeTheRunAndLeavesNothingBehind) {
  testing_support::TempDir dir;
  std::ofstream(dir.Path() / "taken") << "x";
  std::filesystem::create_directory(dir.Path() / "sub");
  ASSERT_EQ(::mkfifo((dir.Path() / "pipe").c_str(), 0644), 0);
  std::filesystem::create_symlink("taken", dir.Path() / "link");
  const std::filesystem::path path = GetParam().path;
  const auto problem = menagerie::OutputFileProblem(path.is_absolute() ? path : dir.Path() / path);
  if (*GetParam().problem == '\0') {
    EXPECT_FALSE(problem) << *problem;
  } else {
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find(GetParam().problem), std::string::npos) << *problem;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 4);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "sub"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "link"));
  EXPECT_TRUE(std::filesystem::is_fifo(dir.Path() / "pipe"));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, OutputPath,
    ::testing::Values(PathCase{"NewFileInAFolder", "sub/run.json", ""},
                      PathCase{"ExistingFileIsReplaced", "taken", ""},
                      PathCase{"MissingFolder", "nowhere/run.json", "does not exist"},
                      PathCase{"FolderIsAFile", "taken/run.json", "is not a folder"},
                      PathCase{"FileIsAFolder", "sub", "is a folder"},
                      PathCase{"Fifo", "pipe", "is a FIFO"},
                      PathCase{"SymbolicLink", "link", "symbolic link"},
                      PathCase{"Device", "/dev/null", "is a device"}),
    [](const auto& info) { return std::string(info.param.name); });

// A path that turned into something else during the run is not replaced at its end.
TEST(OutputFileTest, AReportIsNotWrittenOverALinkMadeDuringTheRun) {
  testing_support::TempDir dir;
  std::ofstream(dir.Path() / "target") << "keep";
  std::filesystem::create_symlink("target", dir.Path() / "run.json");
  EXPECT_FALSE(menagerie::WriteRunReport(menagerie::RunReport{}, dir.Path() / "run.json"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "run.json"));
  std::ifstream in(dir.Path() / "target");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2) << "no temporary file left";
}

}  // namespace
