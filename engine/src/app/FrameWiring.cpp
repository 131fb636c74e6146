#include "app/FrameWiring.hpp"

#include "engine/app/Window.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/Tappable.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {
namespace {

// The UI goes over everything the scene drew; other submitters may slot in before it.
constexpr int kUiSubmitOrder = 1000;

}  // namespace

void WireFrame(Renderer& renderer, Window* window) {
  RenderModule& render = RenderModule::Instance();
  render.UseRenderer(renderer);
  render.AddSubmitter(kUiSubmitOrder, [](Renderer& r, const FrameParams&) { UiSystem::Submit(r); });
  UiSystem::SetWorldCamera([](UiCameraView& view) {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    view.view = camera->worldToCameraMatrix();
    view.projection = camera->projectionMatrix();
    return true;
  });
  WorldTaps::SetScreenRay([](glm::vec2 pixel, glm::vec3& origin, glm::vec3& direction) {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const Ray ray = camera->ScreenPointToRay(pixel);
    origin = ray.origin;
    direction = ray.direction;
    return true;
  });
  if (window) Input::AttachWindow(*window);
}

}  // namespace engine
