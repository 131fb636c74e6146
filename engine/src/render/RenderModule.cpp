/*
 * Keeps the registered renderables, cameras, suns and virtual cameras, and turns them into one
 * frame. EndFrame builds the frame's parameters from the main camera and sun, opens a frame on the
 * current renderer, lets the renderables submit, runs the extra submitters by order and closes the
 * frame. The current renderer is the module's own headless one until UseRenderer names another.
 * Mesh handles are cached per model and per key, and a switch of renderer empties both caches.
 */
#include "engine/render/RenderModule.hpp"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Debug.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ModelLibrary.hpp"
#include "engine/render/Renderable.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SunLight.hpp"
#include "engine/render/VirtualFollowCamera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/EngineModule.hpp"

namespace engine {

// The lists hold plain pointers and own nothing, so an object must be removed before it is
// destroyed. The renderer pointer is either &own or a borrowed renderer that has to outlive its
// use here.
struct RenderModuleState {
  Renderer own;
  Renderer* renderer = &own;
  std::vector<Renderable*> renderables;
  std::vector<Camera*> cameras;
  std::vector<SunLight*> suns;
  std::vector<VirtualFollowCamera*> virtualCameras;
  long enableCounter = 0;
  // Keyed by the model's address, not its content: a model changed after its first use keeps its
  // old handles until a switch clears the map.
  std::unordered_map<const Model*, std::vector<MeshHandle>> modelMeshes;
  std::unordered_map<std::string, MeshHandle> sharedMeshes;
  struct SubmitterEntry {
    int order;
    int token;
    RenderModule::Submitter submit;
  };
  std::vector<SubmitterEntry> submitters;
  // Counts up and is not reset, so a removed submitter's token is not handed out again.
  int nextToken = 1;
};

namespace {

glm::vec3 Rgb(const glm::vec4& c) { return glm::vec3(c); }

// Shadows go where the player looks: the live camera's follow target, else the ground at the
// centre of the screen.
glm::vec3 ShadowCentre(const Camera& camera) {
  if (VirtualFollowCamera* live = VirtualFollowCamera::Live()) {
    if (Transform* target = live->follow.get()) return target->position();
  }
  const Ray ray = camera.ScreenPointToRay(
      {Screen::width() * 0.5f, Screen::height() * 0.5f});
  // Near the horizon the ground hit can be extremely far off, so hits past the far plane are
  // dropped in favour of the ground point (y = 0) below the camera.
  if (auto hit = IntersectGround(ray); hit && *hit < camera.farClipPlane) return ray.GetPoint(*hit);
  const glm::vec3 p = camera.transform().position();
  return {p.x, 0.0f, p.z};
}

}  // namespace

RenderModule& RenderModule::Instance() { return Modules::Obtain<RenderModule>(); }

RenderModule* RenderModule::Find() { return Modules::Find<RenderModule>(); }

RenderModule::RenderModule() : state_(std::make_unique<RenderModuleState>()) {
  // Headless, so uploads and draws are accepted and counted before there is a window.
  state_->own.Init(true);
}

RenderModule::~RenderModule() = default;

// Leaves the own renderer uninitialised. A borrowed renderer is let go of but not shut down; that
// stays with its owner.
void RenderModule::Shutdown() {
  state_->own.Shutdown();
  state_->renderer = &state_->own;
}

void RenderModule::SwitchTo(Renderer* renderer) {
  auto& s = *state_;
  // Handles belong to the renderer that made them; the own renderer lets go of its uploads.
  if (s.renderer == &s.own && renderer != &s.own) {
    // Shutdown has to come first because Init refuses a renderer that is already initialised. The
    // fresh headless state is what UseOwnRenderer later returns to.
    s.own.Shutdown();
    s.own.Init(true);
  }
  s.modelMeshes.clear();
  s.sharedMeshes.clear();
  s.renderer = renderer;
}

void RenderModule::UseRenderer(Renderer& renderer) { SwitchTo(&renderer); }

void RenderModule::UseOwnRenderer() { SwitchTo(&state_->own); }

bool RenderModule::headless() const { return state_->renderer->headless(); }

Renderer& RenderModule::renderer() { return *state_->renderer; }

const FrameStats& RenderModule::lastFrameStats() const { return state_->renderer->lastFrameStats(); }

int RenderModule::AddSubmitter(int order, Submitter submitter) {
  auto& list = state_->submitters;
  const int token = state_->nextToken++;
  // upper_bound keeps the list sorted and puts a newcomer after its equals: adding order 10 to 0,
  // 10, 20 lands between 10 and 20. Submitters of equal order thus run in the order they were
  // added.
  auto at = std::upper_bound(list.begin(), list.end(), order,
                             [](int o, const RenderModuleState::SubmitterEntry& e) { return o < e.order; });
  list.insert(at, {order, token, std::move(submitter)});
  return token;
}

void RenderModule::RemoveSubmitter(int token) {
  std::erase_if(state_->submitters, [token](const auto& e) { return e.token == token; });
}

// Uploads a model's parts on first use. The handles run parallel to model.parts, so a part without
// indices still takes a place, with an empty handle. The span survives the adding of other models,
// as unordered_map does not move its values, but not a switch of renderer.
std::span<const MeshHandle> RenderModule::ModelMeshes(const Model& model) {
  auto& cache = state_->modelMeshes;
  auto it = cache.find(&model);
  if (it == cache.end()) {
    std::vector<MeshHandle> handles;
    handles.reserve(model.parts.size());
    for (const ModelPart& part : model.parts)
      handles.push_back(part.mesh.indices.empty() ? MeshHandle{} : state_->renderer->UploadMesh(part.mesh));
    it = cache.emplace(&model, std::move(handles)).first;
  }
  return it->second;
}

// Runs build just on the first use of a key. A failed upload is cached too, as an empty handle,
// and is not tried again before the next switch.
MeshHandle RenderModule::SharedMesh(std::string_view key, const std::function<void(MeshData&)>& build) {
  auto& cache = state_->sharedMeshes;
  auto it = cache.find(std::string(key));
  if (it != cache.end()) return it->second;
  MeshData mesh;
  build(mesh);
  const MeshHandle handle = state_->renderer->UploadMesh(mesh);
  cache.emplace(std::string(key), handle);
  return handle;
}

void RenderModule::Add(Renderable& r) {
  r.renderSlot_ = static_cast<int>(state_->renderables.size());
  state_->renderables.push_back(&r);
}

void RenderModule::Remove(Renderable& r) {
  auto& list = state_->renderables;
  const int slot = r.renderSlot_;
  // A stale or unset slot makes this a no-op, so removing twice does no harm.
  if (slot < 0 || slot >= static_cast<int>(list.size()) || list[slot] != &r) return;
  // The last entry fills the gap, which avoids a search but changes the draw order. When r is
  // itself the last entry it is written over itself, so its slot may be set to -1 only after the
  // move.
  list[slot] = list.back();
  list[slot]->renderSlot_ = slot;
  list.pop_back();
  r.renderSlot_ = -1;
}

void RenderModule::Add(Camera& camera) { state_->cameras.push_back(&camera); }
void RenderModule::Remove(Camera& camera) { std::erase(state_->cameras, &camera); }
void RenderModule::Add(SunLight& sun) { state_->suns.push_back(&sun); }
void RenderModule::Remove(SunLight& sun) { std::erase(state_->suns, &sun); }

void RenderModule::Add(VirtualFollowCamera& camera) {
  // A virtual camera enabled later gets a higher number, also when the same one comes back.
  camera.enableOrder_ = ++state_->enableCounter;
  state_->virtualCameras.push_back(&camera);
}

void RenderModule::Remove(VirtualFollowCamera& camera) { std::erase(state_->virtualCameras, &camera); }

const std::vector<Camera*>& RenderModule::cameras() const { return state_->cameras; }

const std::vector<VirtualFollowCamera*>& RenderModule::virtualCameras() const {
  return state_->virtualCameras;
}

const std::vector<SunLight*>& RenderModule::suns() const { return state_->suns; }

FrameParams RenderModule::FrameParamsFor(const Camera& camera) const {
  FrameParams p;
  p.view = camera.worldToCameraMatrix();
  p.projection = camera.projectionMatrix();
  p.cameraPosition = camera.transform().position();
  p.viewportSize = {Screen::width(), Screen::height()};
  p.clearColor = Rgb(camera.clearColor);
  // Without a sun, fog takes the background colour and the light fields keep their FrameParams
  // defaults.
  p.fogColor = p.clearColor;
  if (const SunLight* sun = SunLight::main()) {
    p.sunDirection = sun->transform().forward();
    p.sunColor = Rgb(sun->color);
    p.sunIntensity = sun->intensity;
    p.shadowStrength = sun->shadowStrength;
    p.shadowExtent = sun->shadowDistance;
    p.ambientSky = Rgb(sun->ambientSky);
    p.ambientGround = Rgb(sun->ambientGround);
    p.fogColor = Rgb(sun->fogColor);
    p.fogStart = sun->fogStart;
    p.fogEnd = sun->fogEnd;
  }
  p.shadowCenter = ShadowCentre(camera);
  return p;
}

void RenderModule::EndFrame() {
  auto& s = *state_;
  Renderer& renderer = *s.renderer;
  const Camera* camera = Camera::main();
  // With no main camera the frame still opens with a valid viewport: renderables are skipped, but
  // the submitters run.
  FrameParams params;
  params.viewportSize = {Screen::width(), Screen::height()};
  if (camera) params = FrameParamsFor(*camera);
  renderer.BeginFrame(params);
  if (camera) {
    RenderFrame frame{renderer, *this, params, camera->transform().rotation()};
    // This walks the live list, so Submit must not add or remove renderables.
    for (Renderable* r : s.renderables) r->Submit(frame);
  }
  // A submitter may remove itself (a canvas going away) while the list is walked.
  const auto submitters = s.submitters;
  // A submitter added during this walk is first called in the next frame.
  for (const auto& entry : submitters) entry.submit(renderer, params);
  renderer.EndFrame();
}

}  // namespace engine
