/*
 * Gives the data tests their component types, a temporary folder and a fixture that ties them
 * together. DataTest registers the components so that scene files can name them, and the
 * components report what happened to them through static counters and lists, which can still be
 * read after a scene switch has destroyed the objects. Those statics also outlive a test, so SetUp
 * clears them. A test that loads a scene while preparing has to clear ProbeLog again before it
 * counts.
 */
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/Resources.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneEvent.hpp"
#include "support/EngineFixture.hpp"

namespace data_test {
enum class Mood { Calm, Angry };
}  // namespace data_test

// A specialization of an engine template cannot be written inside data_test, so that namespace is
// closed and reopened around it. It stands ahead of DataSampler, whose field list includes a Mood.
template <>
struct engine::EnumNames<data_test::Mood> {
  static constexpr std::pair<data_test::Mood, const char*> values[] = {
      {data_test::Mood::Calm, "Calm"}, {data_test::Mood::Angry, "Angry"}};
};

namespace data_test {

/// What the probes saw; cleared by DataTest::SetUp.
struct ProbeLog {
  static inline int awakes = 0;
  static inline int destroys = 0;
  static inline int updates = 0;
  /// Roots of the active scene at each Awake.
  static inline std::vector<std::size_t> rootsAtAwake;
  static void Clear() {
    awakes = destroys = updates = 0;
    rootsAtAwake.clear();
  }
};

class DataProbe : public engine::Behaviour {
public:
  int pings = 0;
  void Awake() override {
    ++ProbeLog::awakes;
    // Records how much of the scene was in place at the moment this callback ran.
    ProbeLog::rootsAtAwake.push_back(engine::Scene::Active().rootCount());
  }
  void Update() override { ++ProbeLog::updates; }
  void OnDestroy() override { ++ProbeLog::destroys; }
  void Ping() { ++pings; }
  // Listing Ping here lets an event in a scene file bind it by name; a method that is not listed,
  // such as "Explode", is refused.
  static void Methods(engine::MethodList& m) { m("Ping", &DataProbe::Ping); }
};

/// One field of every kind a scene file can hold.
class DataSampler : public engine::Behaviour {
public:
  int count = 0;
  std::uint16_t serial = 0;
  int lives = 3;
  float share = 0.0f;
  float speed = 0.0f;
  bool flag = false;
  std::string label;
  Mood mood = Mood::Calm;
  glm::vec3 offset{0.0f};
  glm::vec4 colour{0.0f};
  std::vector<float> weights;
  std::vector<engine::Ref<engine::GameObject>> waypoints;
  engine::Ref<engine::GameObject> target;
  engine::Ref<DataProbe> probe;
  engine::Ref<engine::GameObject> prefab;
  engine::SceneEvent onTap;

  static void Fields(engine::FieldList& f) {
    Behaviour::Fields(f);
    // The strings are the keys used in scene files. A pair in braces narrows the accepted values,
    // so lives takes 0 to 9 and share 0 to 1, while serial has just the limits of its type, 0 to
    // 65535.
    f("count", &DataSampler::count)("serial", &DataSampler::serial)("lives", &DataSampler::lives, {0, 9})(
        "share", &DataSampler::share, {0.0f, 1.0f})("speed", &DataSampler::speed)("flag", &DataSampler::flag)(
        "label", &DataSampler::label)("mood", &DataSampler::mood)("offset", &DataSampler::offset)(
        "colour", &DataSampler::colour)("weights", &DataSampler::weights)(
        "waypoints", &DataSampler::waypoints)("target", &DataSampler::target)(
        "probe", &DataSampler::probe)("prefab", &DataSampler::prefab)("onTap", &DataSampler::onTap);
  }
};

/// Loads a scene from its own Awake, to show what a switch allows its callbacks to do.
class DataLoaderOnAwake : public engine::Behaviour {
public:
  std::string scene;
  bool async = false;
  // Static, so that a test can read the outcome even when the load has removed the object that
  // asked for it.
  static inline std::vector<bool> results;
  static inline std::vector<engine::AsyncOperation> operations;
  void Awake() override {
    if (async) {
      operations.push_back(engine::SceneManager::LoadSceneAsync(scene));
    } else {
      results.push_back(engine::SceneManager::LoadScene(scene));
    }
  }
  static void Fields(engine::FieldList& f) {
    Behaviour::Fields(f);
    f("scene", &DataLoaderOnAwake::scene)("async", &DataLoaderOnAwake::async);
  }
};

/// A folder of its own under the system temp folder, removed with the object.
class TempFolder {
public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "menagerie-data-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, hence the writable buffer. If it fails,
    // path_ stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    // The error_code form reports a failed removal through ec; an exception leaving a destructor
    // would end the test program.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the folder while the other object still used it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path Write(const std::filesystem::path& relative, const std::string& text) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode writes line ends and NUL bytes exactly as given. The temporary stream closes at
    // the end of this statement, so the file is complete before its path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

private:
  std::filesystem::path path_;
};

/// Fresh engine, the test component types registered, the probes' log cleared.
class DataTest : public testing_support::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::ComponentRegistry::Register<DataProbe>();
    engine::ComponentRegistry::Register<DataSampler>();
    engine::ComponentRegistry::Register<DataLoaderOnAwake>();
    ProbeLog::Clear();
    DataLoaderOnAwake::results.clear();
    DataLoaderOnAwake::operations.clear();
  }

  static std::filesystem::path Fixtures() { return std::filesystem::path(MENAGERIE_TEST_FIXTURES) / "data"; }

  /// Fails the test unless exactly one error was logged and it contains every word.
  void ExpectOneErrorWith(const std::vector<std::string>& words) const {
    // A wrong count returns from this helper before errors[0] is read, but the calling test
    // carries on.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? std::string("no error") : errors.back());
    for (const std::string& w : words)
      EXPECT_NE(errors[0].find(w), std::string::npos) << "missing \"" << w << "\" in: " << errors[0];
  }
};

}  // namespace data_test
