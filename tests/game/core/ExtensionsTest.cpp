/*
 * Tests small stateless helpers: short number labels, minute and second labels, saturating
 * addition, child lookup by name and transform resets. The label tests share one table type and
 * one name generator and need no engine. The lookup and reset tests build a small hierarchy in
 * their fixture and use its collected errors to check what was logged.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "core/ExtensionMethods.hpp"
#include "core/KLTransformExtensions.hpp"
#include "core/Saturating.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/GameFixture.hpp"

using namespace menagerie;
using engine::GameObject;

namespace {

struct LabelCase {
  float value;
  const char* label;
};

class ConvertFloatTest : public ::testing::TestWithParam<LabelCase> {};
class ToStringTimeTest : public ::testing::TestWithParam<LabelCase> {};

// Builds a test name from the expected label by replacing each character other than a letter or
// digit, so "12.5" at index 1 gives gives_12_5_1. The index is needed because labels repeat: 900
// and 950 both give "0.9k". The cast is required since isalnum is undefined for a negative char.
std::string LabelName(const ::testing::TestParamInfo<LabelCase>& info) {
  std::string name = info.param.label;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return "gives_" + name + "_" + std::to_string(info.index);
}

}  // namespace

TEST_P(ConvertFloatTest, ShortLabel) { EXPECT_EQ(ExtensionMethods::ConvertFloat(GetParam().value), GetParam().label); }

// The switch to the next unit comes at 900, not 1000: 899.9 stays plain and 900 becomes 0.9k. The
// one decimal is cut, not rounded, so 1299 gives 1.2k and 999999 gives 0.9M, and a zero decimal is
// dropped, as in 1k. Negative numbers are not shortened.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ConvertFloatTest,
    ::testing::Values(LabelCase{0.0f, "0"}, LabelCase{12.5f, "12.5"}, LabelCase{899.0f, "899"},
                      LabelCase{899.9f, "899.9"}, LabelCase{900.0f, "0.9k"}, LabelCase{950.0f, "0.9k"},
                      LabelCase{1000.0f, "1k"}, LabelCase{1234.0f, "1.2k"}, LabelCase{1299.0f, "1.2k"},
                      LabelCase{899999.0f, "899.9k"}, LabelCase{999999.0f, "0.9M"}, LabelCase{1e6f, "1M"},
                      LabelCase{2.5e9f, "2.5B"}, LabelCase{-5000.0f, "-5000"},
                      LabelCase{std::numeric_limits<float>::infinity(), "infbz"}),
    LabelName);

TEST_P(ToStringTimeTest, MinutesAndSeconds) {
  EXPECT_EQ(KlFloatExtensions::ToStringTime(GetParam().value), GetParam().label);
}

// Fractions of a second are cut: 125.7 becomes 125, which is 2 times 60 plus 5. Minutes don't roll
// over into hours, so 6000 seconds give 100:00. Negative input and NaN both read as zero.
INSTANTIATE_TEST_SUITE_P(
    Seconds, ToStringTimeTest,
    ::testing::Values(LabelCase{125.7f, "02:05"}, LabelCase{0.0f, "00:00"}, LabelCase{59.99f, "00:59"},
                      LabelCase{60.0f, "01:00"}, LabelCase{6000.0f, "100:00"}, LabelCase{-3.0f, "00:00"},
                      LabelCase{std::nanf(""), "00:00"}),
    LabelName);

// The amount is 64 bits wide while value and sum are 32, so even the widest amounts must end at a
// limit. INT_MAX - 1 plus 5 stops at INT_MAX, and INT_MAX plus -1 shows that a value at the limit
// can still come down.
TEST(SaturatingAddTest, StopsAtTheThirtyTwoBitLimits) {
  struct Case { std::int32_t value; std::int64_t amount; std::int32_t sum; };
  for (const Case& c : {Case{40, 25, 65}, Case{INT_MAX - 1, 5, INT_MAX}, Case{INT_MIN + 1, -5, INT_MIN},
                        Case{0, std::numeric_limits<std::int64_t>::max(), INT_MAX},
                        Case{5, std::numeric_limits<std::int64_t>::min(), INT_MIN}, Case{INT_MAX, -1, INT_MAX - 1}}) {
    EXPECT_EQ(SaturatingAdd(c.value, c.amount), c.sum) << c.value << " + " << c.amount;
  }
}

namespace {

class HierarchyLookupTest : public testing_support::GameTest {
protected:
  // Park { Pen { Marker (deep) }, Marker (shallow), Gate }
  void SetUp() override {
    GameTest::SetUp();
    park = &GameObject::Create("Park");
    // Pen has to be created before the shallow Marker. As the first child it is searched first,
    // which is what lets the recursive test tell depth-first from level-by-level search.
    auto& pen = GameObject::Create("Pen", &park->transform());
    deep = &GameObject::Create("Marker", &pen.transform());
    shallow = &GameObject::Create("Marker", &park->transform());
    GameObject::Create("Gate", &park->transform()).SetActive(false);
  }
  GameObject* park = nullptr;
  GameObject* deep = nullptr;
  GameObject* shallow = nullptr;
};

}  // namespace

// The last argument only controls whether a miss is logged. Two objects are called Marker, and the
// direct lookup must return the one right under Park although the deep one was created earlier.
TEST_F(HierarchyLookupTest, DirectChildLookupSkipsGrandchildren) {
  EXPECT_EQ(GetChildObjectByName(park->transform(), "Marker", true), shallow);
  EXPECT_NE(GetChildObjectByName(park->transform(), "Gate", true), nullptr) << "inactive children count";
  EXPECT_EQ(GetChildObjectByName(park->transform(), "Park", false), nullptr) << "not the object itself";
  EXPECT_TRUE(errors.empty());
}

// The walk compares Pen, then goes into Pen, and only then reaches Park's next child. So it
// returns the deep Marker even though a shallower one exists.
TEST_F(HierarchyLookupTest, RecursiveLookupComparesEachChildBeforeItsChildren) {
  EXPECT_EQ(GetChildObjectByNameRec(park->transform(), "Marker", true), deep);
  EXPECT_EQ(GetChildObjectByNameRec(park->transform(), "Pen", true), &deep->transform().parent()->gameObject());
  EXPECT_TRUE(errors.empty());
}

TEST_F(HierarchyLookupTest, MissingObjectIsLoggedOnlyWhenAsserted) {
  EXPECT_EQ(GetChildObjectByNameRec(park->transform(), "Seller", false), nullptr);
  EXPECT_EQ(GetChildObjectByName(park->transform(), "Seller", false), nullptr);
  EXPECT_TRUE(errors.empty());
  GetChildObjectByNameRec(park->transform(), "Seller", true);
  GetChildObjectByName(park->transform(), "Marker2", true);
  // Comparing the whole list proves that the two calls with false added nothing. The message names
  // the object the search started from and then the missing name.
  EXPECT_EQ(errors, (std::vector<std::string>{"Park do not have object Seller", "Park do not have object Marker2"}));
}

TEST_F(HierarchyLookupTest, ResetsPutTheObjectBackAtItsOriginAndChain) {
  // The parent is moved and turned so that the local and world origins differ; with Park at the
  // origin both resets would look the same.
  park->transform().SetPosition({4.0f, 0.0f, -2.0f});
  park->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  engine::Transform& marker = shallow->transform();
  marker.SetLocalPosition({1.0f, 2.0f, 3.0f});
  marker.SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
  marker.SetLocalScale({2.0f, 2.0f, 2.0f});

  // The returned reference is the same transform, which allows calls to be chained. With a zero
  // local position the marker sits at Park's own position, (4, 0, -2).
  EXPECT_EQ(&KLTransformExtensions::ResetLocalTransform(marker), &marker);
  EXPECT_EQ(marker.localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(marker.localScale(), glm::vec3(1.0f));
  EXPECT_NEAR(glm::length(marker.position() - glm::vec3(4.0f, 0.0f, -2.0f)), 0.0f, 1e-5f);

  // Makes the scale wrong again, so the check after the world reset can't pass on what the local
  // reset left behind.
  marker.SetLocalScale({3.0f, 3.0f, 3.0f});
  KLTransformExtensions::ResetWorldTransform(marker);
  EXPECT_NEAR(glm::length(marker.position()), 0.0f, 1e-5f);
  // A quaternion and its negative describe the same rotation, so the dot product with identity may
  // be 1 or -1; the absolute value accepts both.
  EXPECT_NEAR(std::abs(glm::dot(marker.rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f))), 1.0f, 1e-5f);
  EXPECT_EQ(marker.localScale(), glm::vec3(1.0f));
}
