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

// Routes the window's pointer and key callbacks to the input, converting window coordinates to
// framebuffer pixels; only the primary button is the pointer.
void AttachWindow(Window& window) {
  // Window coordinates differ from framebuffer pixels on high-density screens; the UI and the
  // screen size are in framebuffer pixels.
  const auto toPixels = [&window](glm::dvec2 p) {
    const glm::ivec2 win = window.windowSize(), fb = window.framebufferSize();
    const glm::dvec2 ratio(win.x > 0 ? double(fb.x) / win.x : 1.0, win.y > 0 ? double(fb.y) / win.y : 1.0);
    return glm::vec2(p * ratio);
  };
  window.SetPointerMoveCallback([toPixels](glm::dvec2 p) { Input::InjectPointerMove(toPixels(p)); });
  window.SetPointerButtonCallback([toPixels](PointerButton button, bool pressed, glm::dvec2 p) {
    if (button == PointerButton::Primary) Input::InjectPointer(toPixels(p), pressed);
  });
  window.SetKeyCallback([](Key key, bool pressed) { Input::InjectKey(key, pressed); });
}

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
  if (window) AttachWindow(*window);
}

}  // namespace engine
