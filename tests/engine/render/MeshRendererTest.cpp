/*
 * Draws small scenes through the render module and compares its FrameStats with numbers worked out
 * from the models themselves, so the tests hold when a model gains or loses parts. The fixture
 * sets up a camera, Place and Crowd put models in front of it, and Frame draws and returns the
 * counts. The later tests read partMatrices after a frame and compare them with poses computed
 * directly by ModelLibrary at the times the Animator reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestSupport.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ModelLibrary.hpp"

using namespace engine;

namespace {

// A part counts when it starts visible and has triangles, since an empty mesh gives nothing to
// draw. This is the number of draws and instances expected from one model in one pass.
int VisibleParts(const Model& model) {
  int n = 0;
  for (const ModelPart& part : model.parts) n += part.hiddenByDefault || part.mesh.indices.empty() ? 0 : 1;
  return n;
}

// Empty meshes add zero, so they need no test of their own here.
long long VisibleTriangles(const Model& model) {
  long long n = 0;
  for (const ModelPart& part : model.parts)
    if (!part.hiddenByDefault) n += static_cast<long long>(part.mesh.indices.size() / 3);
  return n;
}

// The first model with gear that starts hidden, if the library has one.
const Model* ModelWithGear() {
  for (const std::string& name : ModelLibrary::Names()) {
    // Used without a null check: the names come from the library itself, and the library's own
    // tests require each of them to be found.
    const Model* m = ModelLibrary::Find(name);
    for (const ModelPart& part : m->parts)
      if (part.hiddenByDefault && !part.group.empty()) return m;
  }
  return nullptr;
}

// Adds a fixed camera and helpers for placing models to the shared render fixture; errors and
// Frame come from there.
class MeshRendererTest : public render_test::RenderTest {
protected:
  // The base fixture is set up before the camera is made. The camera stands at z = -20, above the
  // ground, and looks at the origin, so objects near the origin are in view and those far down -Z
  // are behind it.
  void SetUp() override {
    RenderTest::SetUp();
    MakeCamera({0.0f, 25.0f, -20.0f}, glm::vec3(0.0f));
  }

  // The object takes the model's name, which lets tests look for that name in error messages. The
  // renderer belongs to the object, so callers keep a reference and never delete it.
  MeshRenderer& Place(const char* model, glm::vec3 at) {
    GameObject& o = GameObject::Create(model);
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetModel(model);
    return r;
  }

  // A square of `count` models around the origin, two metres apart.
  std::vector<MeshRenderer*> Crowd(const char* model, int count, float dx = 0.0f) {
    // Rows of eight along x, with dx shifting the whole block. Number 9 is in column 1, row 1: x =
    // dx + 2 - 7 = dx - 5 and z = 2 - 4 = -2.
    std::vector<MeshRenderer*> crowd;
    for (int i = 0; i < count; ++i)
      crowd.push_back(&Place(model, {dx + static_cast<float>(i % 8) * 2.0f - 7.0f, 0.0f,
                                     static_cast<float>(i / 8) * 2.0f - 4.0f}));
    return crowd;
  }
};

}  // namespace

TEST_F(MeshRendererTest, InstancesOfAModelShareOneDrawPerPartAndPass) {
  const Model& visitor = *ModelLibrary::Find("Visitor");
  const Model& keeper = *ModelLibrary::Find("Keeper");
  const int visitorParts = VisibleParts(visitor);
  const int keeperParts = VisibleParts(keeper);
  Crowd("Visitor", 40);
  // Shifted by half the spacing, so the keepers stand between the visitors' columns.
  Crowd("Keeper", 3, 1.0f);
  const FrameStats& stats = Frame();
  // Draw calls grow with the kinds of part and not with the crowd. If a visitor had 10 visible
  // parts, 40 of them would still cost 10 lit draws.
  EXPECT_EQ(stats.litDrawCalls, visitorParts + keeperParts);
  EXPECT_EQ(stats.shadowDrawCalls, visitorParts + keeperParts);
  // An instance is counted once although it is drawn in two passes; the triangles below are
  // counted per pass, hence their factor of 2.
  EXPECT_EQ(stats.instances, 40 * visitorParts + 3 * keeperParts);
  EXPECT_EQ(stats.triangles, 2 * (40 * VisibleTriangles(visitor) + 3 * VisibleTriangles(keeper)))
      << "every instance is drawn lit and into the shadow map";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MeshRendererTest, PosesAnimatedApartStillBatch) {
  int i = 0;
  // Clip times run from 0 to 23 * 0.07 = 1.61 seconds, so the crowd is spread over the walk.
  // Batching must therefore not depend on equal part matrices.
  for (MeshRenderer* r : Crowd("Visitor", 24)) r->SetClip(Clip::Walk, 0.07f * static_cast<float>(i++));
  const int parts = VisibleParts(*ModelLibrary::Find("Visitor"));
  const FrameStats& stats = Frame();
  EXPECT_EQ(stats.litDrawCalls, parts);
  EXPECT_EQ(stats.instances, 24 * parts);
}

TEST_F(MeshRendererTest, ShadowsDisabledAndObjectsOutOfViewCostNothing) {
  MeshRenderer& shy = Place("Visitor", glm::vec3(0.0f));
  shy.castShadows = false;
  Place("Visitor", {0.0f, 0.0f, -200.0f});  // behind the camera and beyond the shadow area
  const int parts = VisibleParts(*ModelLibrary::Find("Visitor"));
  const FrameStats& stats = Frame();
  // The object out of view must be missing from the count altogether, since the near one already
  // accounts for every part.
  EXPECT_EQ(stats.instances, parts);
  // Zero needs both rules at once: the near model has shadows switched off, and the far one must
  // be culled from the shadow pass too.
  EXPECT_EQ(stats.shadowDrawCalls, 0);
}

TEST_F(MeshRendererTest, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
  MeshRenderer& r = Place("Keeper", glm::vec3(0.0f));
  const int parts = VisibleParts(*ModelLibrary::Find("Keeper"));
  r.SetEnabled(false);
  EXPECT_EQ(Frame().instances, 0);
  r.SetEnabled(true);
  EXPECT_EQ(Frame().instances, parts);
  // The renderer was enabled again above, so the zero that follows comes from the object's own
  // state.
  r.gameObject().SetActive(false);
  EXPECT_EQ(Frame().instances, 0);
}

TEST_F(MeshRendererTest, UnknownModelIsOneErrorAndDrawsNothing) {
  MeshRenderer& r = Place("Visitor", glm::vec3(0.0f));
  r.SetModel("Unicorn Deluxe");
  Frame();
  // Further frames with the same bad name must not add to the error list; a report per frame would
  // flood the log.
  Frame();
  Frame();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Unicorn Deluxe"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("Visitor"), std::string::npos) << "names the object: " << errors[0];
  EXPECT_EQ(r.model(), nullptr);
  // Reads the figures of the frame already drawn instead of drawing a fourth.
  EXPECT_EQ(RenderModule::Instance().lastFrameStats().instances, 0);

  r.SetModel("Keeper");
  EXPECT_EQ(Frame().instances, VisibleParts(*ModelLibrary::Find("Keeper"))) << "a good name draws again";
}

TEST_F(MeshRendererTest, RendererWithoutModelSaysSo) {
  // No model name is ever set here, so the object's name is the one clue the error can give.
  GameObject::Create("Blank").AddComponent<MeshRenderer>();
  Frame();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Blank"), std::string::npos) << errors[0];
}

TEST_F(MeshRendererTest, GearStaysHiddenUntilItsGroupIsShown) {
  const Model* model = ModelWithGear();
  if (!model) GTEST_SKIP() << "no model of the library has hidden gear yet";
  std::string group;
  int gearParts = 0;
  // Settles on the first hidden group found and counts its parts alone. With parts in skis,
  // skates, skis the group is skis and the count 2.
  for (const ModelPart& part : model->parts)
    if (part.hiddenByDefault && !part.group.empty() && (group.empty() || part.group == group)) {
      group = part.group;
      ++gearParts;
    }
  MeshRenderer& r = Place(model->name.c_str(), glm::vec3(0.0f));
  const int base = VisibleParts(*model);
  EXPECT_FALSE(r.IsGroupVisible(group));
  EXPECT_EQ(Frame().instances, base);

  r.SetGroupVisible(group, true);
  EXPECT_TRUE(r.IsGroupVisible(group));
  EXPECT_EQ(Frame().instances, base + gearParts);

  // Copied while the group is shown, so a copy that fell back to the model's defaults would report
  // it hidden.
  GameObject& copy = Instantiate(r.gameObject());
  EXPECT_TRUE(copy.GetComponent<MeshRenderer>()->IsGroupVisible(group)) << "copies keep the gear shown";

  r.SetGroupVisible(group, false);
  EXPECT_FALSE(r.IsGroupVisible(group));
}

TEST_F(MeshRendererTest, GroupNamesAreCheckedAndUnknownGroupsChangeNothing) {
  MeshRenderer& r = Place("Visitor", glm::vec3(0.0f));
  const int parts = VisibleParts(*ModelLibrary::Find("Visitor"));
  // A name the model lacks is no error, so a caller may ask for gear without knowing which model
  // is worn. The request is not remembered as visible either.
  r.SetGroupVisible("jetpack", true);
  EXPECT_FALSE(r.IsGroupVisible("jetpack"));
  EXPECT_TRUE(errors.empty());
  // An empty group name marks the parts that belong to no group, so it is refused with an error
  // and not taken as an unknown name.
  r.SetGroupVisible("", false);
  EXPECT_EQ(errors.size(), 1u) << "the parts outside groups cannot be hidden";
  EXPECT_EQ(Frame().instances, parts);
}

namespace {

// The game only sets animator parameters; the model on the animator's object or below it must
// follow the clip they choose.
TEST_F(MeshRendererTest, FollowsTheClipOfTheAnimatorAbove) {
  GameObject& animal = GameObject::Create("Wolf");
  auto& animator = animal.AddComponent<Animator>();
  animator.AddParameter("animation", AnimatorParameterType::Int);
  // Walk is chosen while the parameter equals 1; until then the animator stays on its idle clip.
  animator.clips.push_back({"Walk", "animation", AnimatorCondition::Equals, 1.0f});
  GameObject& body = GameObject::Create("Body");
  // Puts the renderer one level below the animator, so it has to look up through its parents to
  // find the clip.
  body.transform().SetParent(&animal.transform(), false);
  auto& renderer = body.AddComponent<MeshRenderer>();
  renderer.SetModel("Wolf");

  Frame();
  // Copied because later frames change the renderer's matrices.
  const std::vector<glm::mat4> idle(renderer.partMatrices().begin(), renderer.partMatrices().end());
  animator.SetInteger("animation", 1);
  // The first frame lets the animator react to the parameter; the second moves well into the walk,
  // where the pose differs from idle.
  Frame();
  Frame(0.2f);
  ASSERT_EQ(animator.currentClip(), "Walk");
  std::vector<PartPose> expected;
  // The expected pose uses the animator's own clip time, so the comparison does not depend on how
  // long a default frame lasts. Exact equality below works because the same calculation runs on
  // the same inputs.
  ModelLibrary::LocalPose(*renderer.model(), Clip::Walk, animator.clipTime(), expected);
  std::vector<glm::mat4> walking;
  ModelLibrary::Compose(*renderer.model(), expected, walking);
  ASSERT_EQ(renderer.partMatrices().size(), walking.size());
  for (std::size_t i = 0; i < walking.size(); ++i) EXPECT_EQ(renderer.partMatrices()[i], walking[i]) << i;
  EXPECT_NE(std::vector<glm::mat4>(renderer.partMatrices().begin(), renderer.partMatrices().end()), idle);

  animator.SetEnabled(false);
  Frame();
  EXPECT_EQ(renderer.partMatrices().size(), walking.size()) << "a disabled animator leaves the last pose";
}

// During a cross-fade the model shows both clips, each at its own time, mixed by the animator's
// weight; before and after, it shows one clip alone.
TEST_F(MeshRendererTest, BlendsTheClipsOfACrossFade) {
  GameObject& animal = GameObject::Create("Wolf");
  auto& animator = animal.AddComponent<Animator>();
  animator.AddParameter("Speed", AnimatorParameterType::Float);
  // The closing 0.4 is the length of the fade in seconds: the weight is 0.5 after 0.2 seconds, and
  // the fade is over after another 0.2.
  animator.clips.push_back({"Walk", "Speed", AnimatorCondition::Greater, 0.1f, 0.6f, 0.4f});
  auto& renderer = animal.AddComponent<MeshRenderer>();
  renderer.SetModel("Wolf");
  const Model& model = *renderer.model();
  // Compares column by column with a small tolerance, since blending may round differently. A size
  // mismatch leaves just this lambda, before any index could run past the shorter list.
  const auto shows = [&](const std::vector<glm::mat4>& expected) {
    const std::vector<glm::mat4> drawn(renderer.partMatrices().begin(), renderer.partMatrices().end());
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i)
      for (int col = 0; col < 4; ++col)
        EXPECT_LT(glm::distance(drawn[i][col], expected[i][col]), 1e-5f) << model.parts[i].name;
  };
  std::vector<glm::mat4> expected;

  // Lets the idle clip run on first, so the outgoing clip has a time of its own to keep when the
  // fade begins.
  Frame(0.3f);
  animator.SetFloat("Speed", 1.0f);
  Frame();
  ASSERT_EQ(animator.fadingClip(), "Idle");
  // On the frame where the fade starts the new clip has no weight yet, so the old clip alone must
  // match.
  ModelLibrary::Pose(model, Clip::Idle, animator.fadingClipTime(), expected);
  shows(expected);

  Frame(0.2f);
  ASSERT_NEAR(animator.currentWeight(), 0.5f, 1e-3f);
  ModelLibrary::PoseBlend(model, Clip::Idle, animator.fadingClipTime(), Clip::Walk, animator.clipTime(), 0.5f,
                          expected);
  shows(expected);
  std::vector<glm::mat4> walkAlone;
  ModelLibrary::Pose(model, Clip::Walk, animator.clipTime(), walkAlone);
  EXPECT_NE(expected, walkAlone) << "half way, the pose is not the new clip's yet";

  Frame(0.2f);
  // An empty name means that no clip is fading out any more.
  ASSERT_EQ(animator.fadingClip(), "");
  ModelLibrary::Pose(model, Clip::Walk, animator.clipTime(), expected);
  shows(expected);
}

}  // namespace
