/*
 * Holds the model catalogue to the rules the renderer and the game rely on. Parameterised suites
 * run the same checks over lists of names: well-formed meshes, size and budget, part order,
 * repeatable clips, facing and leg movement. Single tests then cover what particular models
 * promise, such as unit-sized tiles, wheel pivots, hidden gear and tintable parts. The last group
 * tests posing on its own: LocalPose gives each part's turn and shift, Blend mixes two such lists,
 * and Compose turns a list into one matrix per part.
 */
#include "engine/render/ModelLibrary.hpp"
#include "support/ErrorLog.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
namespace {

using testing_support::ErrorLog;

// Every animal the zoo keeps, the rare collection ones last.
const std::vector<std::string> kAnimals = {
    "Wolf",  "Deer",     "Flamingo", "RedPanda",     "Sloth", "Peacock",    "Fox",
    "Bear",  "Elk",      "Otter",    "Penguin",      "WhiteTiger", "Lion",  "Giraffe",
    "Elephant", "Rhino", "Zebra",    "BlackPanther", "Tiger", "ArcticFox", "Reindeer", "PolarBear",
    "Seal",  "Walrus",   "GoldenDeer", "RainbowFlamingo", "CrystalFox", "GoldenTiger", "SnowLeopard",
    "GoldenGazelle"};

// Models with legs that are not zoo animals. They join the walking checks but not the check of
// where an animal's head sits.
const std::vector<std::string> kPeople = {"Keeper", "Visitor", "Pet"};

// Every name the library must provide. It may hold more: the tests look for these names and do not
// compare the two lists as a whole.
std::vector<std::string> AllExpectedModels() {
  std::vector<std::string> names = kPeople;
  names.insert(names.end(), kAnimals.begin(), kAnimals.end());
  for (const char* n : {"Skis", "IceSkates", "Boots", "Jeep", "SuperJeep", "PenFence", "PenGate", "Door", "Sign", "ArrowSign", "PathTile",
                        "SellerDesk", "UpgradeDesk", "Banknote", "BankPile", "Tree", "PineTree", "SnowyPine",
                        "AcaciaTree", "Bush", "FlowerBush", "Rock", "Boulders", "GrassGround", "AutumnGround", "SandGround", "SnowGround",
                        "IceGround", "CatchZoneRing", "PaymentZonePlate", "LoadingRing", "ArrowMarker",
                        "PinMarker"}) {
    names.emplace_back(n);
  }
  return names;
}

// Starts inside out, with lo far above hi, so the first point added sets both corners. After (1,
// 2, 3) alone, lo and hi are both (1, 2, 3).
struct Box3 {
  glm::vec3 lo{1e30f};
  glm::vec3 hi{-1e30f};
  void Add(glm::vec3 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The middle of the extents, not the average of the points, so a densely modelled end does not
  // pull it over.
  glm::vec3 Centre() const { return 0.5f * (lo + hi); }
};

// Vertices are stored in model space at rest, not relative to the part's pivot, so boxes of
// different parts can be compared directly.
Box3 PartBox(const ModelPart& part) {
  Box3 box;
  for (const Vertex& v : part.mesh.vertices) box.Add(v.position);
  return box;
}

// Turns the library's negative index for a missing part into a null pointer. The result points
// into the model's part list and is valid while that list is unchanged.
const ModelPart* FindPart(const Model& model, const std::string& name) {
  const int i = model.FindPart(name);
  return i < 0 ? nullptr : &model.parts[static_cast<std::size_t>(i)];
}

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The prefix is a naming rule the models must keep: a leg named otherwise would drop out of the
// ground and swing checks.
bool IsLeg(const std::string& name) { return name.starts_with("leg_"); }

// ---- Every model in the catalogue ---------------------------------------------------------------

class EveryModel : public ::testing::TestWithParam<std::string> {
protected:
  // An ASSERT cannot be used in a function that returns a value, so a missing model is recorded as
  // a failure and replaced by an empty one. Callers then get a reference they can read without
  // crashing.
  const Model& Get() {
    const Model* model = ModelLibrary::Find(GetParam());
    EXPECT_NE(model, nullptr) << GetParam() << " is missing from the library";
    static const Model empty;
    return model ? *model : empty;
  }
};

TEST_P(EveryModel, MeshesAreWellFormedAndFaceTheirWinding) {
  const Model& model = Get();
  ASSERT_FALSE(model.parts.empty());
  for (const ModelPart& part : model.parts) {
    SCOPED_TRACE(part.name);
    const MeshData& mesh = part.mesh;
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Comes before the winding loop, which uses these indices to read vertices.
    for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
    for (const Vertex& v : mesh.vertices) {
      ASSERT_TRUE(Finite(v.position) && Finite(v.normal));
      ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
      // Written as two comparisons that must both hold, so a NaN colour fails as well.
      for (int c = 0; c < 4; ++c) ASSERT_TRUE(v.color[c] >= 0.0f && v.color[c] <= 1.0f);
    }
    // The renderer culls back faces: the stored normal must agree with the winding.
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      const Vertex& a = mesh.vertices[mesh.indices[i]];
      // The cross product of two edges from the first corner points to the side from which the
      // corners run counter-clockwise.
      const glm::vec3 n = glm::cross(mesh.vertices[mesh.indices[i + 1]].position - a.position,
                                     mesh.vertices[mesh.indices[i + 2]].position - a.position);
      // A cosine of 0.99 allows about 8 degrees between the stored normal and the true one. A
      // triangle without area has no direction: normalising gives NaN, which fails the comparison
      // too.
      ASSERT_GT(glm::dot(glm::normalize(n), a.normal), 0.99f) << "triangle " << i / 3;
    }
  }
}

TEST_P(EveryModel, StandsOnTheGroundCentredWithinBudget) {
  const Model& model = Get();
  // Takes in hidden parts as well, so optional gear must also respect the ground, the centre and
  // the stored bounds.
  Box3 all;
  for (const ModelPart& part : model.parts)
    for (const Vertex& v : part.mesh.vertices) all.Add(v.position);
  EXPECT_NEAR(all.lo.y, 0.0f, 0.01f);
  EXPECT_NEAR(all.Centre().x, 0.0f, 0.01f);
  EXPECT_NEAR(all.Centre().z, 0.0f, 0.01f);
  // Both distances are non-negative, so a small sum means that each corner agrees.
  EXPECT_LT(glm::distance(all.lo, model.boundsMin) + glm::distance(all.hi, model.boundsMax), 1e-3f);
  EXPECT_GT(model.TriangleCount(), 0u);
  // 2,000 animals on screen at once: keep each one cheap to draw.
  EXPECT_LE(model.TriangleCount(), 3000u);
  // Something lifted above its feet (a drooping tail, a low ear) would float the whole animal.
  for (const ModelPart& part : model.parts) {
    if (!IsLeg(part.name)) continue;
    EXPECT_NEAR(PartBox(part).lo.y, 0.0f, 0.01f) << part.name << " does not reach the ground";
  }
}

TEST_P(EveryModel, PartsFormATreeInOrder) {
  const Model& model = Get();
  for (std::size_t i = 0; i < model.parts.size(); ++i) {
    const ModelPart& part = model.parts[i];
    SCOPED_TRACE(part.name);
    // With two parts of the same name the lookup could return just one index, so the other part
    // would fail here.
    EXPECT_EQ(model.FindPart(part.name), static_cast<int>(i)) << "part names must be unique";
    if (part.parent.empty()) {
      EXPECT_EQ(part.parentIndex, -1);
    } else {
      ASSERT_GE(part.parentIndex, 0);
      // A parent must come earlier in the list. That rules out cycles and lets a single pass over
      // the parts find each parent's matrix already computed.
      ASSERT_LT(part.parentIndex, static_cast<int>(i));
      EXPECT_EQ(model.parts[static_cast<std::size_t>(part.parentIndex)].name, part.parent);
    }
    EXPECT_TRUE(Finite(part.pivot));
    // Ties the two fields together: a part in a group starts hidden, and a part outside groups
    // starts visible. Hidden parts without a group could never be switched on by name.
    EXPECT_EQ(part.hiddenByDefault, !part.group.empty()) << "only optional gear starts hidden";
  }
}

TEST_P(EveryModel, EveryClipGivesOneFiniteMatrixPerPartAndRepeats) {
  const Model& model = Get();
  for (Clip clip : {Clip::Idle, Clip::Walk, Clip::Run, Clip::Jump, Clip::Sit, Clip::Spin, Clip::Wave,
                    Clip::Happy}) {
    // Covers the start, two ordinary moments and a clip that has run for over a quarter of an
    // hour.
    for (float t : {0.0f, 0.37f, 2.9f, 1000.25f}) {
      std::vector<glm::mat4> first, again;
      ModelLibrary::Pose(model, clip, t, first);
      // Asked again with the same arguments, the result must be identical to the bit, so a pose
      // depends on clip and time and not on earlier calls.
      ModelLibrary::Pose(model, clip, t, again);
      ASSERT_EQ(first.size(), model.parts.size());
      for (std::size_t i = 0; i < first.size(); ++i) {
        // Converting a column to vec3 drops its fourth component, which is why w is checked
        // separately.
        for (int c = 0; c < 4; ++c) ASSERT_TRUE(Finite(glm::vec3(first[i][c])) && std::isfinite(first[i][c].w));
        ASSERT_EQ(first[i], again[i]) << "clip " << static_cast<int>(clip) << " at " << t;
      }
    }
  }
}

// GoogleTest uses the returned string as the test's name, which must be unique and made of
// letters, digits or underscores. Model names have to fit that.
INSTANTIATE_TEST_SUITE_P(Library, EveryModel, ::testing::ValuesIn(AllExpectedModels()),
                         [](const auto& info) { return info.param; });

TEST(ModelLibrary, NamesListEveryModelOnceAndLookupsAreExact) {
  const auto names = ModelLibrary::Names();
  for (const std::string& expected : AllExpectedModels()) {
    EXPECT_EQ(std::count(names.begin(), names.end(), expected), 1) << expected;
  }
  for (const std::string& name : names) {
    const Model* model = ModelLibrary::Find(name);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name, name);
    // Compares addresses: a model found once stays the same object, so code can hold on to the
    // pointer.
    EXPECT_EQ(ModelLibrary::Find(name), model) << "models are built once";
  }
  // Neither a trailing space nor a different case may match; a misspelt name should be noticed and
  // not quietly accepted.
  EXPECT_EQ(ModelLibrary::Find("Wolf "), nullptr);
  EXPECT_EQ(ModelLibrary::Find("wolf"), nullptr);
  EXPECT_EQ(ModelLibrary::Find(""), nullptr);
}

// ---- Orientation and proportions -----------------------------------------------------------------

class Animals : public ::testing::TestWithParam<std::string> {};

TEST_P(Animals, HeadLeadsTheBodyTowardsPlusZ) {
  const Model* model = ModelLibrary::Find(GetParam());
  ASSERT_NE(model, nullptr);
  const ModelPart* head = FindPart(*model, "head");
  const ModelPart* body = FindPart(*model, "body");
  ASSERT_TRUE(head && body);
  // Boxes are compared by their middles, so a long neck or snout does not matter, just which of
  // the two lies further along +Z.
  EXPECT_GT(PartBox(*head).Centre().z, PartBox(*body).Centre().z);
  // Leaves some room for low heads: with the body's middle at 1.0, the head's may be down to 0.9.
  EXPECT_GT(PartBox(*head).Centre().y, PartBox(*body).Centre().y * 0.9f) << "the head hangs below the body";
  EXPECT_NE(model->rig, Rig::Static);
  // Limited to four-legged rigs, since an upright animal can be wider than it is long.
  if (model->rig == Rig::Quadruped) {
    const glm::vec3 size = model->boundsMax - model->boundsMin;
    EXPECT_GT(size.z, size.x) << "a four-legged animal stands along its facing";
  }
}

INSTANTIATE_TEST_SUITE_P(Library, Animals, ::testing::ValuesIn(kAnimals), [](const auto& info) { return info.param; });

TEST(ModelLibrary, SizesMatchTheWorld) {
  // Heights in metres the game's layout relies on: a person next to the animals.
  const std::vector<std::tuple<std::string, float, float>> heights = {
      {"Keeper", 1.6f, 1.8f}, {"Visitor", 1.6f, 1.8f}, {"Pet", 0.3f, 0.7f},     {"Giraffe", 3.0f, 4.2f},
      {"Elephant", 2.2f, 3.2f}, {"Otter", 0.2f, 0.5f},  {"Penguin", 0.5f, 1.0f}, {"Flamingo", 1.1f, 1.7f}};
  // Each row gives the lowest and highest height accepted, both included.
  for (const auto& [name, lo, hi] : heights) {
    const Model* model = ModelLibrary::Find(name);
    ASSERT_NE(model, nullptr) << name;
    const float h = model->boundsMax.y - model->boundsMin.y;
    EXPECT_GE(h, lo) << name;
    EXPECT_LE(h, hi) << name;
  }
  // Tiles and rings are scaled by the game, so their unit size is part of the contract.
  for (const char* tile : {"PathTile", "GrassGround", "AutumnGround", "SandGround", "SnowGround", "IceGround", "PaymentZonePlate"}) {
    const Model* model = ModelLibrary::Find(tile);
    ASSERT_NE(model, nullptr) << tile;
    // With a width and depth of 1, the scale the game applies is directly the size in metres:
    // scale 6 gives a tile 6 metres across.
    EXPECT_NEAR(model->boundsMax.x - model->boundsMin.x, 1.0f, 0.01f) << tile;
    EXPECT_NEAR(model->boundsMax.z - model->boundsMin.z, 1.0f, 0.01f) << tile;
    EXPECT_LT(model->boundsMax.y, 0.05f) << tile;
  }
  for (const char* ring : {"CatchZoneRing", "LoadingRing"}) {
    const Model* model = ModelLibrary::Find(ring);
    ASSERT_NE(model, nullptr) << ring;
    // Rings reach 1 from the centre, so their scale is a radius. Scale 3 gives a ring 6 across,
    // where a tile would be 3.
    EXPECT_NEAR(model->boundsMax.x, 1.0f, 0.01f) << ring;
    EXPECT_NEAR(model->boundsMax.z, 1.0f, 0.01f) << ring;
  }
}

TEST(ModelLibrary, VehiclesHaveFourWheelsAtTheirCorners) {
  for (const char* name : {"Jeep", "SuperJeep"}) {
    const Model* model = ModelLibrary::Find(name);
    ASSERT_NE(model, nullptr);
    std::map<std::string, glm::vec3> pivots;
    for (const char* wheel : {"wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr"}) {
      const ModelPart* part = FindPart(*model, wheel);
      ASSERT_NE(part, nullptr) << name << " " << wheel;
      // Kept for the comparison after the loop, which needs the wheels side by side.
      pivots[wheel] = part->pivot;
      // The wheel turns about its own axle: the pivot sits at the middle of its mesh.
      EXPECT_LT(glm::distance(PartBox(*part).Centre(), part->pivot), 0.02f) << name << " " << wheel;
      // With the pivot in the middle of a wheel that touches y = 0, the pivot's height equals the
      // wheel's radius. The rolling test below builds on this.
      EXPECT_NEAR(PartBox(*part).lo.y, 0.0f, 0.01f) << name << " " << wheel;
    }
    EXPECT_GT(pivots["wheel_fl"].z, pivots["wheel_rl"].z) << name << " faces +Z";
    // With y up and the vehicle facing +Z, its left-hand side lies towards +X.
    EXPECT_GT(pivots["wheel_fl"].x, pivots["wheel_fr"].x) << name << " has its left on +X";
    EXPECT_EQ(model->rig, Rig::Vehicle);
  }
}

TEST(ModelLibrary, KeeperGearFollowsEachFootAndStartsHidden) {
  const Model* keeper = ModelLibrary::Find("Keeper");
  ASSERT_NE(keeper, nullptr);
  for (const std::string group : {"skis", "skates", "boots"}) {
    int pieces = 0;
    for (const ModelPart& part : keeper->parts) {
      if (part.group != group) continue;
      ++pieces;
      EXPECT_TRUE(part.hiddenByDefault) << part.name;
      // Gear has to hang from a leg and not from the body, or it would stay behind when the foot
      // swings.
      EXPECT_TRUE(IsLeg(part.parent)) << part.name << " should move with a leg";
    }
    // One piece for each foot.
    EXPECT_EQ(pieces, 2) << group;
  }
}

TEST(ModelLibrary, VisitorShirtAndHairAreLightAndTinted) {
  const Model* visitor = ModelLibrary::Find("Visitor");
  ASSERT_NE(visitor, nullptr);
  for (const char* name : {"shirt", "hair"}) {
    const ModelPart* part = FindPart(*visitor, name);
    ASSERT_NE(part, nullptr) << name;
    EXPECT_TRUE(part->tinted);
    for (const Vertex& v : part->mesh.vertices) {
      // Tests the weakest channel: pure red has a full red channel but zero green and blue, so it
      // would fail. A near-white base is what lets any tint show its own hue.
      EXPECT_GT(std::min({v.color.r, v.color.g, v.color.b}), 0.6f) << name << " would darken its tint";
    }
  }
  EXPECT_FALSE(FindPart(*visitor, "head")->tinted) << "skin keeps its own colour";
}

TEST(ModelLibrary, GateAndDoorLeavesSwingAboutTheirHingedEdge) {
  for (const char* name : {"PenGate", "Door"}) {
    const Model* model = ModelLibrary::Find(name);
    ASSERT_NE(model, nullptr) << name;
    const ModelPart* leaf = FindPart(*model, "leaf");
    ASSERT_NE(leaf, nullptr) << name;
    EXPECT_EQ(leaf->parent, "frame") << name;
    const Box3 box = PartBox(*leaf);
    // The hinge may be on either side, so the nearer edge counts. For a leaf from x = 0 to 1, a
    // pivot at 0.05 gives 0.05 and passes; one in the middle gives 0.5 and fails.
    const float toEdge = std::min(std::abs(leaf->pivot.x - box.lo.x), std::abs(leaf->pivot.x - box.hi.x));
    EXPECT_LT(toEdge, 0.1f) << name << " would turn about its middle";
    EXPECT_GT(box.hi.x - box.lo.x, 0.8f) << name << " leaf is wide enough to walk through";
  }
}

TEST(ModelLibrary, MarkersAreLightAndTakeTheirTint) {
  for (const char* name : {"CatchZoneRing", "PaymentZonePlate", "LoadingRing", "ArrowMarker", "PinMarker"}) {
    const Model* model = ModelLibrary::Find(name);
    ASSERT_NE(model, nullptr) << name;
    EXPECT_EQ(model->rig, Rig::Static) << name;
    for (const ModelPart& part : model->parts) {
      // Unlike the visitor, where the head keeps its colour, a marker is recoloured as a whole, so
      // each of its parts must take the tint.
      EXPECT_TRUE(part.tinted) << name << " " << part.name;
      for (const Vertex& v : part.mesh.vertices) {
        // Stops at the first dark vertex; a wrongly coloured part would otherwise report every
        // vertex it has.
        ASSERT_GT(std::min({v.color.r, v.color.g, v.color.b}), 0.6f) << name << " " << part.name;
      }
    }
  }
}

// ---- Clips ----------------------------------------------------------------------------------------

float MaxLegSwingDegrees(const Model& model, Clip clip) {
  // Samples the clip every 0.01 seconds from 0 to 1.99 and keeps the widest turn found. It reads
  // LocalPose, so what is measured is a leg's own turn, without the movement it inherits from the
  // body.
  float widest = 0.0f;
  std::vector<PartPose> pose;
  for (int step = 0; step < 200; ++step) {
    ModelLibrary::LocalPose(model, clip, 0.01f * static_cast<float>(step), pose);
    for (std::size_t i = 0; i < pose.size(); ++i) {
      if (IsLeg(model.parts[i].name)) widest = std::max(widest, glm::degrees(glm::angle(pose[i].rotation)));
    }
  }
  return widest;
}

class Walkers : public ::testing::TestWithParam<std::string> {};

TEST_P(Walkers, LegsSwingWhileWalkingAndWiderWhileRunning) {
  const Model* model = ModelLibrary::Find(GetParam());
  ASSERT_NE(model, nullptr);
  std::vector<glm::mat4> early, late;
  ModelLibrary::Pose(*model, Clip::Walk, 0.0f, early);
  // A quarter of a stride after the start: at 2 strides per second that is 0.125 seconds. A half
  // or whole stride could bring a swinging leg back to the angle it began with.
  ModelLibrary::Pose(*model, Clip::Walk, 0.25f / model->strideHz, late);
  int legs = 0;
  for (std::size_t i = 0; i < model->parts.size(); ++i) {
    if (!IsLeg(model->parts[i].name)) continue;
    ++legs;
    EXPECT_NE(early[i], late[i]) << model->parts[i].name;
  }
  // Without this, a model whose legs are misnamed would skip the loop body and pass.
  EXPECT_GE(legs, 2);
  EXPECT_GT(MaxLegSwingDegrees(*model, Clip::Run), MaxLegSwingDegrees(*model, Clip::Walk));
}

// Everything expected to have legs, people and animals alike; vehicles and scenery stay out.
std::vector<std::string> Walking() {
  std::vector<std::string> names = kPeople;
  names.insert(names.end(), kAnimals.begin(), kAnimals.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Library, Walkers, ::testing::ValuesIn(Walking()), [](const auto& info) { return info.param; });

TEST(ModelLibraryPose, RestPoseIsIdentityAndStaticModelsStayPut) {
  const Model* fence = ModelLibrary::Find("PenFence");
  ASSERT_NE(fence, nullptr);
  std::vector<glm::mat4> matrices;
  for (Clip clip : {Clip::Idle, Clip::Walk, Clip::Run}) {
    ModelLibrary::Pose(*fence, clip, 0.7f, matrices);
    // Vertices already lie in model space, so the identity leaves a part exactly where it was
    // modelled. Exact equality shows that a static model is not moved at all, not even by
    // rounding.
    for (const glm::mat4& m : matrices) EXPECT_EQ(m, glm::mat4(1.0f));
  }
}

TEST(ModelLibraryPose, WheelsRollForwardFasterWhenRunning) {
  const Model* jeep = ModelLibrary::Find("Jeep");
  ASSERT_NE(jeep, nullptr);
  const int wheel = jeep->FindPart("wheel_fl");
  ASSERT_GE(wheel, 0);
  const ModelPart& part = jeep->parts[static_cast<std::size_t>(wheel)];
  // Tells how far a point at the top of the front left tyre has moved forward. The pivot's height
  // is the radius, so a pivot at y = 0.4 puts the top at y = 0.8.
  const auto tyreTopZ = [&](Clip clip, float t) {
    std::vector<glm::mat4> m;
    ModelLibrary::Pose(*jeep, clip, t, m);
    const glm::vec3 top = part.pivot + glm::vec3(0.0f, part.pivot.y, 0.0f);
    return glm::vec3(m[static_cast<std::size_t>(wheel)] * glm::vec4(top, 1.0f)).z - part.pivot.z;
  };
  // Rolling forward carries the top of the tyre towards the front; running rolls it further.
  const float dt = 0.02f;
  // The step is short on purpose. The forward shift is the radius times the sine of the turn and
  // grows just until a quarter turn, so after a longer time the faster wheel could show the
  // smaller shift.
  EXPECT_GT(tyreTopZ(Clip::Walk, dt), 0.0f);
  EXPECT_GT(tyreTopZ(Clip::Run, dt), tyreTopZ(Clip::Walk, dt));
}

TEST(ModelLibraryPose, JumpLeavesTheGroundAndLands) {
  const Model* pet = ModelLibrary::Find("Pet");
  ASSERT_NE(pet, nullptr);
  // Moves every vertex by its part's matrix and returns the lowest height, so one foot left on the
  // ground is enough to fail the airborne check.
  const auto lowest = [&](float t) {
    std::vector<glm::mat4> m;
    ModelLibrary::Pose(*pet, Clip::Jump, t, m);
    float y = 1e9f;
    for (std::size_t i = 0; i < m.size(); ++i)
      for (const Vertex& v : pet->parts[i].mesh.vertices) y = std::min(y, (m[i] * glm::vec4(v.position, 1.0f)).y);
    return y;
  };
  // Half a second in, even the lowest point is more than 5 cm up; at time 0 the pet still stands
  // on the ground.
  EXPECT_GT(lowest(0.5f), 0.05f);
  EXPECT_NEAR(lowest(0.0f), 0.0f, 0.01f);
}

TEST(ModelLibraryPose, SittingLowersTheHaunches) {
  const Model* pet = ModelLibrary::Find("Pet");
  ASSERT_NE(pet, nullptr);
  const int body = pet->FindPart("body");
  const int tail = pet->FindPart("tail");
  ASSERT_GE(body, 0);
  ASSERT_GE(tail, 0);
  std::vector<glm::mat4> m;
  // Time 0 is enough, because the sitting pose applies from the start of the clip and is not eased
  // into.
  ModelLibrary::Pose(*pet, Clip::Sit, 0.0f, m);
  // The tail's own turn leaves its pivot in place, so a drop of this point means that the rear end
  // itself went down, by more than 3 cm.
  const glm::vec3 root = pet->parts[static_cast<std::size_t>(tail)].pivot;
  EXPECT_LT((m[static_cast<std::size_t>(tail)] * glm::vec4(root, 1.0f)).y, root.y - 0.03f);
}

// ---- Compose: pivots and parents ----------------------------------------------------------------

Model TwoPartModel() {
  // A minimal skeleton without meshes, enough for posing. The parent is given both as a name and
  // as an index, as in library models. The head's pivot lies 0.5 above and 0.5 in front of the
  // body's, so a turn of the body visibly moves it.
  Model model;
  model.name = "Test";
  model.rig = Rig::Quadruped;
  model.parts.resize(2);
  model.parts[0].name = "body";
  model.parts[0].pivot = {0.0f, 1.0f, 0.0f};
  model.parts[1].name = "head";
  model.parts[1].parent = "body";
  model.parts[1].parentIndex = 0;
  model.parts[1].pivot = {0.0f, 1.5f, 0.5f};
  return model;
}

// The fourth component of 1 makes the matrix's translation count; with 0 the point would be
// treated as a direction.
glm::vec3 Apply(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

TEST(ModelLibraryPose, PartsTurnAboutTheirPivotAndChildrenFollow) {
  const Model model = TwoPartModel();
  std::vector<PartPose> local(2);
  // The two parts turn about different axes, so mixing up their rotations or applying them in the
  // wrong order shows in the results.
  local[0].rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  local[0].translation = {0.0f, 0.2f, 0.0f};
  local[1].rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
  std::vector<glm::mat4> m;
  ModelLibrary::Compose(model, local, m);
  ASSERT_EQ(m.size(), 2u);
  // The pivot stays put under the part's own turn, then moves by its translation.
  EXPECT_LT(glm::distance(Apply(m[0], model.parts[0].pivot), glm::vec3(0.0f, 1.2f, 0.0f)), 1e-5f);
  // The head's pivot rides the body: turned a quarter about the body's pivot and lifted with it.
  EXPECT_LT(glm::distance(Apply(m[1], model.parts[1].pivot), glm::vec3(0.5f, 1.7f, 0.0f)), 1e-5f);
  // And its own turn still happens about that pivot.
  EXPECT_LT(glm::distance(Apply(m[1], model.parts[1].pivot), Apply(m[0], model.parts[1].pivot)), 1e-5f);
}

// A cross-fade's pose: shifts mixed, turns along the shorter arc, even when one side's
// quaternion is the negated form of a nearby turn (both forms name the same turn).
TEST(ModelLibraryPose, BlendMixesShiftsAndTurnsTheShortWay) {
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  std::vector<PartPose> from(2), to(2);
  from[0].translation = {0.0f, 0.2f, 0.0f};
  to[0].translation = {1.0f, 0.0f, 0.0f};
  from[1].rotation = glm::angleAxis(glm::radians(10.0f), up);
  // The minus sign makes the dot product with the other turn negative, about -0.94. Mixing without
  // flipping one side would swing the long way round instead of through the 40 degrees between
  // them.
  to[1].rotation = -glm::angleAxis(glm::radians(50.0f), up);
  struct Case {
    float weight;
    glm::vec3 shift;
    float yawDegrees;
  };
  // At 0.25 the shift is a quarter of 1 along x and three quarters of 0.2 along y, and the yaw is
  // 10 + 0.25 * 40 = 20 degrees. Weights of -1 and 3 give the same as 0 and 1: they are clamped,
  // without an error.
  const Case cases[] = {{0.0f, {0.0f, 0.2f, 0.0f}, 10.0f}, {0.25f, {0.25f, 0.15f, 0.0f}, 20.0f},
                        {0.5f, {0.5f, 0.1f, 0.0f}, 30.0f},  {1.0f, {1.0f, 0.0f, 0.0f}, 50.0f},
                        {-1.0f, {0.0f, 0.2f, 0.0f}, 10.0f}, {3.0f, {1.0f, 0.0f, 0.0f}, 50.0f}};
  std::vector<PartPose> out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    ErrorLog log;
    ModelLibrary::Blend(from, to, c.weight, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_LT(glm::distance(out[0].translation, c.shift), 1e-5f);
    const glm::quat expected = glm::angleAxis(glm::radians(c.yawDegrees), up);
    // The absolute value accepts either sign of the result, since both stand for the same turn.
    EXPECT_NEAR(std::abs(glm::dot(out[1].rotation, expected)), 1.0f, 1e-5f);
    EXPECT_TRUE(log.lines.empty());
  }

  ErrorLog log;
  // One pose against two cannot be paired part by part, so the second list is returned unmixed and
  // the mismatch is logged once.
  ModelLibrary::Blend(std::vector<PartPose>(1), to, 0.5f, out);
  ASSERT_EQ(out.size(), 2u) << "poses of unequal length give the second";
  EXPECT_EQ(out[0].translation, to[0].translation);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(ModelLibraryPose, BadInputGivesTheRestPoseAndAnError) {
  Model model = TwoPartModel();
  std::vector<glm::mat4> m;
  {
    ErrorLog log;
    // One pose for two parts: the whole model falls back to rest, so the output still has a matrix
    // for each part and can be indexed as usual.
    const std::vector<PartPose> tooFew(1);
    ModelLibrary::Compose(model, tooFew, m);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1], glm::mat4(1.0f));
    EXPECT_EQ(log.lines.size(), 1u);
  }
  {
    ErrorLog log;
    model.parts[0].parentIndex = 1;  // a cycle: the body claims the head as its parent
    std::vector<PartPose> local(2);
    // Gives the head a shift so that the test can tell: if the body followed its bad parent link,
    // its matrix would no longer be the identity.
    local[1].translation = {1.0f, 0.0f, 0.0f};
    ModelLibrary::Compose(model, local, m);
    EXPECT_EQ(m[0], glm::mat4(1.0f));
    EXPECT_FALSE(log.lines.empty());
  }
  {
    ErrorLog log;
    std::vector<PartPose> local;
    // The model still has the bad parent link from the block above. It does not matter here,
    // because local poses are per part, and the single error is about the time.
    ModelLibrary::LocalPose(model, Clip::Walk, std::nanf(""), local);
    ASSERT_EQ(local.size(), 2u);
    // GLM's quaternion constructor takes w first, so this is the identity, no turn at all.
    EXPECT_EQ(local[0].rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

}  // namespace
}  // namespace engine
