/*
 * Gathers a frame's draws on the CPU and hands them to an OpenGL backend or, when headless, just
 * counts them. Init comes first, then uploads, then frames of BeginFrame, draws and EndFrame.
 * BeginFrame empties the last frame's lists and sets up the camera and light volumes that draws
 * are culled against; EndFrame turns per-mesh instance lists into batches, sorts the blended ones,
 * adds up the statistics and renders. Handles are positions in lists that must stay in step with
 * the backend's.
 */
#include "engine/render/Renderer.hpp"

#include "engine/core/Debug.hpp"
#include "render/RendererGl.hpp"
#include "render/RendererState.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {
namespace {

// Shadow casters may stand this far beyond the shadow square towards the sun (tall trees,
// jumping animals) and still cast into it.
constexpr float kShadowDepthMargin = 60.0f;

// The centre is the middle of the bounding box and the radius reaches the farthest vertex:
// vertices at x = 0 and x = 4 give centre 2, radius 2. An empty mesh would turn both into NaN;
// UploadMesh rejects those beforehand.
void ComputeBounds(MeshRecord& record) {
  glm::vec3 lo(INFINITY), hi(-INFINITY);
  for (const auto& v : record.cpu.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  record.centre = (lo + hi) * 0.5f;
  float r2 = 0.0f;
  for (const auto& v : record.cpu.vertices) {
    const glm::vec3 d = v.position - record.centre;
    r2 = std::max(r2, glm::dot(d, d));
  }
  record.radius = std::sqrt(r2);
  record.triangles = static_cast<int>(record.cpu.indices.size() / 3);
}

// The shadow camera looks along the sunlight at the shadow square; its origin is snapped to
// whole shadow-map texels so shadows do not crawl while the camera follows the keeper.
glm::mat4 LightViewProjection(const FrameParams& p, const glm::vec3& lightDir, float& texelMetres) {
  // The floor of 1 keeps the projection from having no width.
  const float extent = std::max(p.shadowExtent, 1.0f);
  const float distance = extent + kShadowDepthMargin;
  // lookAt breaks down when up is parallel to the view direction, so a nearly vertical sun uses
  // the z axis.
  const glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 view = glm::lookAt(p.shadowCenter - lightDir * distance, p.shadowCenter, up);
  // With an extent of 40 the eye stands 100 from the centre and the far plane lies at 180, so
  // depth covers 100 units on the sun's side and 80 beyond the centre.
  glm::mat4 projection = glm::ortho(-extent, extent, -extent, extent, 0.0f, distance + extent * 2.0f);
  const glm::mat4 lightViewProjection = projection * view;
  const float half = static_cast<float>(kShadowMapSize) * 0.5f;
  // Clip space -1..1 spans the whole map, so half its size converts clip units to texels. The
  // world origin serves as the fixed reference point: if it falls on texel 10.3, the projection
  // shifts by -0.3 texel, divided by half to get back to clip units.
  const glm::vec4 origin = lightViewProjection * glm::vec4(0, 0, 0, 1) * half;
  const glm::vec2 snapped = glm::round(glm::vec2(origin));
  projection[3][0] += (snapped.x - origin.x) / half;
  projection[3][1] += (snapped.y - origin.y) / half;
  texelMetres = extent * 2.0f / static_cast<float>(kShadowMapSize);
  return projection * view;
}

glm::vec3 LightDirection(const glm::vec3& sunDirection) {
  const float len = glm::length(sunDirection);
  // Written as a negated comparison so that NaN also takes the fallback direction.
  if (!(len > 1e-6f) || !std::isfinite(len)) return glm::normalize(glm::vec3(-0.45f, -1.0f, -0.35f));
  return sunDirection / len;
}

// Blended meshes go far to near: inside a mesh's batch by instance, and batches by their
// farthest instance, so one call per mesh still covers nearer meshes correctly in most scenes.
std::vector<InstanceBatch> SortUnlitFarToNear(RendererState& s) {
  std::vector<std::pair<float, std::uint32_t>> meshOrder;
  std::size_t total = 0;
  for (auto i : s.unlitOrder) {
    const auto& d = s.meshes[i].unlitDistance;
    // max_element needs a non-empty list; DrawUnlit lists a mesh in unlitOrder only along with its
    // first instance.
    meshOrder.push_back({*std::max_element(d.begin(), d.end()), i});
    total += d.size();
  }
  std::stable_sort(meshOrder.begin(), meshOrder.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  s.unlitSorted.clear();
  // The batches point into unlitSorted, so all the room is reserved up front; a reallocation while
  // filling would leave earlier batches dangling.
  s.unlitSorted.reserve(total);
  std::vector<InstanceBatch> batches;
  std::vector<std::uint32_t> order;
  for (const auto& entry : meshOrder) {
    const auto& m = s.meshes[entry.second];
    order.resize(m.unlit.size());
    std::iota(order.begin(), order.end(), 0u);
    // Sorts indices, not the instances: distances 4, 25, 9 give the order 1, 2, 0. Ties keep their
    // submission order.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return m.unlitDistance[a] > m.unlitDistance[b];
    });
    const std::size_t first = s.unlitSorted.size();
    for (auto k : order) s.unlitSorted.push_back(m.unlit[k]);
    batches.push_back({entry.second, s.unlitSorted.data() + first, static_cast<std::uint32_t>(order.size())});
  }
  return batches;
}

}  // namespace

ViewVolume ViewVolume::FromMatrix(const glm::mat4& m) {
  // Rows of the clip matrix give the planes -w <= x, y, z <= w.
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  ViewVolume v;
  // A point is inside when its dot product with each plane is not negative; r3 + r0, for one, says
  // x + w >= 0.
  v.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (auto& p : v.planes) {
    // With a unit normal, a plane's value at a point is a distance in world units, which can be
    // compared with a sphere's radius.
    const float len = glm::length(glm::vec3(p));
    if (len > 0.0f) p /= len;
  }
  return v;
}

RendererState::RendererState() = default;
RendererState::~RendererState() = default;

Renderer::Renderer() : state_(std::make_unique<RendererState>()) {}

Renderer::~Renderer() { Shutdown(); }

bool Renderer::Init(bool headless) {
  auto& s = *state_;
  if (s.initialized) {
    Debug::LogError("Renderer: Init called twice; call Shutdown first");
    return false;
  }
  if (!headless) {
    // The backend is stored only once its Init succeeds, so after a failure the state is untouched
    // and Init may be tried again.
    auto gl = std::make_unique<GlBackend>();
    if (!gl->Init()) return false;
    s.gl = std::move(gl);
  }
  s.headless = headless;
  s.initialized = true;
  return true;
}

// Replacing the state voids all handles and whatever lastFrameStats, lastSpriteBatches or FindMesh
// returned by reference or pointer. It also clears the initialized flag, which lets Init run
// again.
void Renderer::Shutdown() {
  auto& s = *state_;
  if (s.gl) s.gl->Shutdown();
  state_ = std::make_unique<RendererState>();
}

bool Renderer::initialized() const { return state_->initialized; }
bool Renderer::headless() const { return state_->headless; }

MeshHandle Renderer::UploadMesh(const MeshData& mesh) {
  auto& s = *state_;
  if (!s.initialized) {
    Debug::LogError("Renderer: UploadMesh before Init");
    return {};
  }
  if (mesh.vertices.empty() || mesh.indices.empty() || mesh.indices.size() % 3 != 0) {
    Debug::LogError("Renderer: cannot upload a mesh of {} vertices and {} indices (needs whole "
                    "triangles)", mesh.vertices.size(), mesh.indices.size());
    return {};
  }
  // An index past the vertices would make the GPU read outside the vertex buffer.
  const auto highest = *std::max_element(mesh.indices.begin(), mesh.indices.end());
  if (highest >= mesh.vertices.size()) {
    Debug::LogError("Renderer: mesh index {} is past its {} vertices", highest, mesh.vertices.size());
    return {};
  }
  MeshRecord record;
  record.cpu = mesh;
  ComputeBounds(record);
  // The backend goes first: if it refuses, no record is added, and both mesh lists keep the same
  // length and positions.
  if (s.gl && !s.gl->AddMesh(mesh)) return {};
  s.meshes.push_back(std::move(record));
  // Taken after the push, so the first mesh gets id 1 and lives at index 0.
  return MeshHandle{static_cast<std::uint32_t>(s.meshes.size())};
}

const MeshData* Renderer::FindMesh(MeshHandle mesh) const {
  const auto& s = *state_;
  if (!mesh.valid() || mesh.id > s.meshes.size()) return nullptr;
  return &s.meshes[mesh.id - 1].cpu;
}

TextureHandle Renderer::UploadTexture(int width, int height, int channels,
                                      const std::uint8_t* pixels, bool linearFilter) {
  auto& s = *state_;
  if (!s.initialized) {
    Debug::LogError("Renderer: UploadTexture before Init");
    return {};
  }
  // Null pixels are accepted when headless, where only the size and channels are recorded.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || channels < 1 ||
      channels > 4 || (!pixels && !s.headless)) {
    Debug::LogError("Renderer: cannot upload a {} x {} texture of {} channels{}", width, height,
                    channels, pixels ? "" : " without pixels");
    return {};
  }
  if (s.gl && !s.gl->AddTexture(width, height, channels, pixels, linearFilter)) return {};
  s.textures.push_back({width, height, channels});
  // Ids start at 1, which leaves 0 for the backend's own white texture.
  return TextureHandle{static_cast<std::uint32_t>(s.textures.size())};
}

void Renderer::BeginFrame(const FrameParams& params) {
  auto& s = *state_;
  if (!s.initialized) {
    Debug::LogError("Renderer: BeginFrame before Init");
    return;
  }
  if (s.inFrame) Debug::LogError("Renderer: BeginFrame again before EndFrame; the draws so far are dropped");
  s.inFrame = true;
  s.reportedOutsideFrame = false;
  s.frameRendered = false;
  // Only meshes drawn last frame are visited, through the order lists, so these loops must run
  // before the lists are cleared.
  for (auto i : s.litOrder) s.meshes[i].lit.clear();
  for (auto i : s.shadowOrder) s.meshes[i].shadow.clear();
  for (auto i : s.unlitOrder) {
    s.meshes[i].unlit.clear();
    s.meshes[i].unlitDistance.clear();
  }
  s.litOrder.clear();
  s.shadowOrder.clear();
  s.unlitOrder.clear();
  s.unknownMeshDraws = 0;
  s.unknownTextureDraws = 0;

  auto& f = s.frame;
  f.params = params;
  f.viewProjection = params.projection * params.view;
  const glm::vec3 lightDir = LightDirection(params.sunDirection);
  f.sunTowards = -lightDir;
  f.lightViewProjection = LightViewProjection(params, lightDir, f.shadowTexelMetres);
  f.shadow.clear();
  f.lit.clear();
  f.unlit.clear();
  f.lineVertices.clear();
  f.lineIndices.clear();
  f.uiVertices.clear();
  f.uiBatches.clear();
  // The draw calls cull against these two volumes, so camera and sun must be final before the
  // first draw.
  s.cameraVolume = ViewVolume::FromMatrix(f.viewProjection);
  s.shadowVolume = ViewVolume::FromMatrix(f.lightViewProjection);
}

FrameStats Renderer::EndFrame() {
  auto& s = *state_;
  if (!s.inFrame) {
    Debug::LogError("Renderer: EndFrame without BeginFrame");
    return {};
  }
  s.inFrame = false;
  auto& f = s.frame;
  FrameStats stats;

  // The batches point into the mesh records' instance lists, which stay as they are until the next
  // BeginFrame clears them.
  for (auto i : s.shadowOrder) {
    const auto& m = s.meshes[i];
    f.shadow.push_back({i, m.shadow.data(), static_cast<std::uint32_t>(m.shadow.size())});
    // Shadow triangles count as well, so a visible mesh that casts a shadow adds its triangles
    // twice, though just once to instances.
    stats.triangles += static_cast<long long>(m.triangles) * static_cast<long long>(m.shadow.size());
  }
  for (auto i : s.litOrder) {
    const auto& m = s.meshes[i];
    f.lit.push_back({i, m.lit.data(), static_cast<std::uint32_t>(m.lit.size())});
    stats.instances += static_cast<int>(m.lit.size());
    stats.triangles += static_cast<long long>(m.triangles) * static_cast<long long>(m.lit.size());
  }

  for (const auto& b : SortUnlitFarToNear(s)) {
    f.unlit.push_back(b);
    stats.instances += static_cast<int>(b.count);
    stats.triangles += static_cast<long long>(s.meshes[b.mesh].triangles) * static_cast<long long>(b.count);
  }

  stats.shadowDrawCalls = static_cast<int>(f.shadow.size());
  stats.litDrawCalls = static_cast<int>(f.lit.size());
  // All lines of a frame share one draw call.
  stats.unlitDrawCalls = static_cast<int>(f.unlit.size()) + (f.lineIndices.empty() ? 0 : 1);
  stats.triangles += static_cast<long long>(f.lineIndices.size() / 3);
  stats.uiDrawCalls = static_cast<int>(f.uiBatches.size());
  // A sprite has four vertices and two triangles, hence half the vertex count.
  stats.triangles += static_cast<long long>(f.uiVertices.size() / 2);
  stats.drawCalls = stats.shadowDrawCalls + stats.litDrawCalls + stats.unlitDrawCalls + stats.uiDrawCalls;

  if (s.unknownMeshDraws > 0)
    Debug::LogError("Renderer: {} draws named a mesh this renderer never uploaded; skipped",
                    s.unknownMeshDraws);
  if (s.unknownTextureDraws > 0)
    Debug::LogError("Renderer: {} sprites named a texture this renderer never uploaded; skipped",
                    s.unknownTextureDraws);

  if (s.gl) s.gl->Render(f);
  s.frameRendered = s.gl != nullptr;
  s.stats = stats;
  // A copy, so the batches can still be read after the next BeginFrame clears the frame.
  s.lastBatches = f.uiBatches;
  return stats;
}

const FrameStats& Renderer::lastFrameStats() const { return state_->stats; }

const std::vector<SpriteBatch>& Renderer::lastSpriteBatches() const { return state_->lastBatches; }

}  // namespace engine
