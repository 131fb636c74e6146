/*
 * Checks what RenderModule draws and passes on for a scene, one engine step at a time. Some tests
 * read the frame statistics; others register a submitter, a callback that receives the renderer
 * and the FrameParams built for that frame, and inspect those. The RenderComponentFiles tests take
 * the other way in: they write JSON scene files to a temporary folder, load them through Resources
 * and compare the components with the text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestSupport.hpp"
#include "engine/data/Resources.hpp"
#include "engine/render/DashedLineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Particles.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SunLight.hpp"
#include "engine/render/VirtualFollowCamera.hpp"
#include "engine/data/DataTestSupport.hpp"
#include "engine/core/Screen.hpp"

using namespace engine;

namespace {

class RenderModuleTest : public render_test::RenderTest {};

// The line runs just above the ground plane. Its object's name matters, because a test looks for
// "Guide" in the error text.
DashedLineRenderer& MakeLine() {
  auto& line = GameObject::Create("Guide").AddComponent<DashedLineRenderer>();
  line.start = {-3.0f, 0.01f, 0.0f};
  line.end = {3.0f, 0.01f, 2.0f};
  return line;
}

}  // namespace

TEST_F(RenderModuleTest, DashedLineIsDrawnOnlyWhileEnabled) {
  MakeCamera();
  DashedLineRenderer& line = MakeLine();
  // Bound by reference to the module's own statistics, so it is read before the next Frame() call.
  const FrameStats& drawn = Frame();
  EXPECT_EQ(drawn.unlitDrawCalls, 1);
  EXPECT_GT(drawn.triangles, 0);

  line.SetEnabled(false);
  EXPECT_EQ(Frame().unlitDrawCalls, 0);
  line.SetEnabled(true);
  EXPECT_EQ(Frame().unlitDrawCalls, 1);

  // A dash length of zero is refused: the line is not drawn, and two bad frames in a row leave a
  // single error that names the object.
  line.dashLength = 0.0f;
  EXPECT_EQ(Frame().unlitDrawCalls, 0);
  Frame();
  ASSERT_EQ(errors.size(), 1u) << "reported once, not every frame";
  EXPECT_NE(errors[0].find("Guide"), std::string::npos) << errors[0];
  // A valid length is enough to bring the line back; the component was never disabled by the
  // error.
  line.dashLength = 0.5f;
  EXPECT_EQ(Frame().unlitDrawCalls, 1);
}

// Submitters run in ascending order of their number, whatever the order of registration: 5, -5 and
// 0 are added, and -5, 0, 5 run. They run without a camera too, while the dashed line in the scene
// is left out.
TEST_F(RenderModuleTest, WithoutACameraOnlyTheSubmittersDraw) {
  MakeLine();
  std::vector<std::string> calls;
  RenderModule& module = RenderModule::Instance();
  module.AddSubmitter(5, [&](Renderer&, const FrameParams&) { calls.push_back("late"); });
  // Declared before the call because the callback needs the id that AddSubmitter returns only
  // later. Capturing by reference lets it see that value; a copy would still hold 0.
  int once = 0;
  once = module.AddSubmitter(-5, [&](Renderer&, const FrameParams&) {
    calls.push_back("early");
    // Removing itself in the middle of a frame must not make the module skip the submitters that
    // follow, which the expected list at the end confirms.
    module.RemoveSubmitter(once);
  });
  module.AddSubmitter(0, [&](Renderer& r, const FrameParams& p) {
    calls.push_back("middle");
    SpriteQuad quad;
    quad.size = {10.0f, 10.0f};
    EXPECT_EQ(p.viewportSize, glm::ivec2(Screen::width(), Screen::height()));
    r.DrawSprite(quad);
  });
  const FrameStats& first = Frame();
  EXPECT_EQ(first.unlitDrawCalls, 0) << "nothing of the scene without a camera";
  EXPECT_EQ(first.uiDrawCalls, 1);
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"early", "middle", "late", "middle", "late"}));
}

TEST_F(RenderModuleTest, FrameTakesTheCameraTheSunAndTheFollowTarget) {
  Camera& camera = MakeCamera({0.0f, 20.0f, -15.0f}, glm::vec3(0.0f));
  camera.clearColor = {0.1f, 0.2f, 0.3f, 1.0f};
  FrameParams seen;
  // Copies the parameters out on each frame, so the checks after Frame() see the latest ones.
  RenderModule::Instance().AddSubmitter(0, [&](Renderer&, const FrameParams& p) { seen = p; });

  Frame();
  EXPECT_EQ(seen.clearColor, glm::vec3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(seen.fogColor, seen.clearColor) << "without a sun the fog matches the sky";
  // The camera looks at the origin, so the screen centre meets the ground there.
  EXPECT_LT(glm::length(seen.shadowCenter), 1e-3f) << "shadows around the ground at the screen centre";
  EXPECT_EQ(seen.cameraPosition, camera.transform().position());

  GameObject& sunObject = GameObject::Create("Sun");
  sunObject.transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
  auto& sun = sunObject.AddComponent<SunLight>();
  sun.fogColor = {0.9f, 0.9f, 1.0f, 1.0f};
  sun.fogStart = 10.0f;
  sun.shadowDistance = 12.0f;
  Transform& keeper = GameObject::Create("Keeper").transform();
  keeper.SetPosition({7.0f, 0.0f, 3.0f});
  auto& follow = GameObject::Create("Follow").AddComponent<VirtualFollowCamera>();
  // With a follow target the shadow area centres on that target instead of the point the camera
  // looks at, here (7, 0, 3).
  follow.follow = &keeper;
  Frame();
  EXPECT_EQ(seen.fogColor, glm::vec3(0.9f, 0.9f, 1.0f));
  EXPECT_EQ(seen.fogStart, 10.0f);
  EXPECT_EQ(seen.shadowExtent, 12.0f);
  // Sunlight travels along the forward axis of the sun's object. The small tolerance allows for
  // rounding in the rotation.
  EXPECT_LT(glm::length(seen.sunDirection - sunObject.transform().forward()), 1e-5f);
  EXPECT_EQ(seen.shadowCenter, keeper.position());
}

// Mesh handles mean something only to the renderer that issued them, so a switch in either
// direction needs the meshes uploaded to the new one. Equal draw counts before, during and after
// show that none were lost.
TEST_F(RenderModuleTest, AHandedRendererGetsItsOwnMeshesAndTheFrames) {
  MakeCamera();
  GameObject::Create("Keeper").AddComponent<MeshRenderer>().SetModel("Keeper");
  const int litDraws = Frame().litDrawCalls;
  ASSERT_GT(litDraws, 0);

  Renderer handed;
  // The renderer is initialised before the module gets it.
  ASSERT_TRUE(handed.Init(true));
  RenderModule& module = RenderModule::Instance();
  module.UseRenderer(handed);
  Frame();
  EXPECT_EQ(&module.renderer(), &handed);
  EXPECT_EQ(handed.lastFrameStats().litDrawCalls, litDraws);

  // The module refers to the local renderer until this call, so it must come before that renderer
  // goes out of scope.
  module.UseOwnRenderer();
  EXPECT_EQ(Frame().litDrawCalls, litDraws);
  EXPECT_TRUE(errors.empty()) << "a mesh drawn with another renderer's handle: " << errors.front();
}

// ---- Scene files ---------------------------------------------------------------------------------

class RenderComponentFiles : public RenderModuleTest {};

TEST_F(RenderComponentFiles, EveryRenderComponentReadsItsFields) {
  data_test::TempFolder folder;
  // The follow reference is a path that starts with the root's own name. Colours appear with three
  // and with four numbers, as both forms must be accepted.
  folder.Write("Fx/Park.json", R"({
    "name": "Park",
    "components": [
      { "type": "Camera", "fieldOfView": 42, "nearClipPlane": 0.5, "clearColor": [0.2, 0.4, 0.6] },
      { "type": "SunLight", "intensity": 1.2, "fogEnd": 90 },
      { "type": "VirtualFollowCamera", "follow": {"ref": "Park/Keeper"}, "damping": [0, 1, 2], "priority": 3 },
      { "type": "DashedLineRenderer", "end": [4, 0, 0], "dashOffset": 0.25, "enabled": false }
    ],
    "children": [
      { "name": "Keeper", "components": [
        { "type": "MeshRenderer", "model": "Keeper", "tint": [1, 0, 0], "castShadows": false,
          "shownGroups": ["skis"] } ] },
      { "name": "Hearts", "components": [
        { "type": "ParticleBurst", "shape": "Heart", "count": 7, "colors": [[1, 0, 0, 1], [1, 0.5, 0.5]] } ] },
      { "name": "Cash", "components": [
        { "type": "ParticleFountain", "shape": "Banknote", "lit": true, "rate": 12, "duration": 0 } ] }
    ]
  })");
  Resources::SetRoot(folder.path());
  // The resource name is the path below the root without its extension.
  const GameObject* park = Resources::Load("Fx/Park");
  ASSERT_NE(park, nullptr) << errors.front();

  const auto* camera = park->GetComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->fieldOfView, 42.0f);
  // The file gives three numbers; the missing alpha becomes 1.
  EXPECT_EQ(camera->clearColor, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(park->GetComponent<SunLight>()->fogEnd, 90.0f);
  const auto* follow = park->GetComponent<VirtualFollowCamera>();
  EXPECT_EQ(follow->damping, glm::vec3(0.0f, 1.0f, 2.0f));
  EXPECT_EQ(follow->follow.get(), &park->transform().Find("Keeper")->transform());
  EXPECT_FALSE(park->GetComponent<DashedLineRenderer>()->enabled());
  EXPECT_EQ(park->GetComponent<DashedLineRenderer>()->dashOffset, 0.25f);
  const auto* hearts = park->GetComponentInChildren<ParticleBurst>(true);
  EXPECT_EQ(hearts->shape, ParticleShape::Heart);
  EXPECT_EQ(hearts->colors.size(), 2u);
  EXPECT_EQ(hearts->count, 7);
  EXPECT_TRUE(park->GetComponentInChildren<ParticleFountain>(true)->lit);

  // The mesh renderer is checked on a live instance, so its values must survive both loading and
  // copying.
  GameObject& live = Instantiate(*park);
  auto* keeper = live.GetComponentInChildren<MeshRenderer>();
  ASSERT_NE(keeper, nullptr);
  EXPECT_EQ(keeper->modelName(), "Keeper");
  EXPECT_NE(keeper->model(), nullptr);
  EXPECT_FALSE(keeper->castShadows);
  // A group counts as visible only if the model has parts for it, so the expected answer is taken
  // from the model itself.
  EXPECT_EQ(keeper->IsGroupVisible("skis"), ModelLibrary::Find("Keeper")->FindPart("skis_l") >= 0);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RenderComponentFiles, AnUnknownParticleShapeIsRefusedByName) {
  data_test::TempFolder folder;
  folder.Write("Fx/Bad.json", R"({ "name": "Bad", "components": [ { "type": "ParticleBurst", "shape": "Glitter" } ] })");
  Resources::SetRoot(folder.path());
  EXPECT_EQ(Resources::Load("Fx/Bad"), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  // The file says "Glitter", so finding "Heart" in the message shows that it lists the accepted
  // shapes.
  EXPECT_NE(errors[0].find("\"Heart\""), std::string::npos) << errors[0];
}
