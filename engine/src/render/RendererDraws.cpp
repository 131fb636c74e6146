/*
 * The draw calls allowed between BeginFrame and EndFrame. They touch no GL: meshes are culled by
 * bounding sphere and appended to their mesh's instance lists, lines become flat quads in world
 * space, and sprites become four finished vertices that join a batch. EndFrame later reads what
 * they left in the shared state. Calls outside a frame are refused, and draws with unknown handles
 * are counted and skipped.
 */
#include "engine/core/Debug.hpp"
#include "engine/render/Renderer.hpp"
#include "render/RendererState.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Bounding spheres grow with the largest axis scale of the world matrix.
float MaxScale(const glm::mat4& m) {
  // The first three columns are the scaled axes. Their squared lengths are compared so one square
  // root is enough: a scale of (1, 3, 2) gives 3, and a sphere of radius 2 becomes 6.
  const float x = m[0][0] * m[0][0] + m[0][1] * m[0][1] + m[0][2] * m[0][2];
  const float y = m[1][0] * m[1][0] + m[1][1] * m[1][1] + m[1][2] * m[1][2];
  const float z = m[2][0] * m[2][0] + m[2][1] * m[2][1] + m[2][2] * m[2][2];
  return std::sqrt(std::max({x, y, z}));
}

// Takes w as 1 and ignores the matrix's bottom row, so it suits world matrices but not
// projections.
glm::vec3 TransformPoint(const glm::mat4& m, const glm::vec3& p) {
  return glm::vec3(m[0]) * p.x + glm::vec3(m[1]) * p.y + glm::vec3(m[2]) * p.z + glm::vec3(m[3]);
}

// Logs the first refused draw, then stays quiet until BeginFrame resets the flag, so a misplaced
// loop does not flood the log.
bool AcceptDraw(RendererState& s, const char* what) {
  if (s.inFrame) return true;
  if (!s.reportedOutsideFrame) {
    Debug::LogError("Renderer: {} outside BeginFrame/EndFrame; refused", what);
    s.reportedOutsideFrame = true;
  }
  return false;
}

MeshRecord* FindRecord(RendererState& s, MeshHandle mesh) {
  if (!mesh.valid() || mesh.id > s.meshes.size()) {
    // Just counted here; EndFrame reports the total in one message.
    ++s.unknownMeshDraws;
    return nullptr;
  }
  return &s.meshes[mesh.id - 1];
}

// The corners must go round the edge in order, since the quad is split into triangles a-b-c and
// a-c-d.
void AddQuad(FrameDraws& f, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
             const glm::vec3& d, const glm::vec4& color) {
  // Read before the four vertices are added, so it is the index of the first of them.
  const auto base = static_cast<std::uint32_t>(f.lineVertices.size());
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  for (const auto& p : {a, b, c, d}) f.lineVertices.push_back({p, up, color});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) f.lineIndices.push_back(base + i);
}

// A quad per dash, lying flat across the line's direction so it reads on the ground.
void AddGroundLine(FrameDraws& f, const glm::vec3& start, const glm::vec3& end, float width,
                   const std::vector<DashSpan>& spans, const glm::vec4& color) {
  const glm::vec3 along = end - start;
  const float length = glm::length(along);
  // The negated test also stops a NaN length, and no division by zero can follow.
  if (spans.empty() || !(length > 0.0f)) return;
  const glm::vec3 dir = along / length;
  // A line along +x gets side +z; with width 0.2 the quad reaches 0.1 to either side. A vertical
  // line has a zero cross product and falls back to the x axis.
  glm::vec3 side = glm::cross(dir, glm::vec3(0.0f, 1.0f, 0.0f));
  const float sideLength = glm::length(side);
  side = sideLength > 1e-4f ? side / sideLength : glm::vec3(1.0f, 0.0f, 0.0f);
  side *= width * 0.5f;
  for (const auto& span : spans) {
    const glm::vec3 b = start + dir * span.begin;
    const glm::vec3 e = start + dir * span.end;
    AddQuad(f, b - side, b + side, e + side, e - side, color);
  }
}

}  // namespace

void Renderer::DrawMesh(MeshHandle mesh, const glm::mat4& world, const glm::vec4& tint,
                        bool castShadows) {
  auto& s = *state_;
  if (!AcceptDraw(s, "DrawMesh")) return;
  MeshRecord* m = FindRecord(s, mesh);
  if (!m) return;
  const glm::vec3 centre = TransformPoint(world, m->centre);
  const float radius = m->radius * MaxScale(world);
  const auto index = mesh.id - 1;
  // The two tests are independent: a mesh outside the view may still throw its shadow into it.
  if (s.cameraVolume.Overlaps(centre, radius)) {
    // Listing a mesh at its first instance only keeps the order list free of duplicates, so it
    // ends up as one batch.
    if (m->lit.empty()) s.litOrder.push_back(index);
    m->lit.push_back({world, tint});
  }
  if (castShadows && s.shadowVolume.Overlaps(centre, radius)) {
    if (m->shadow.empty()) s.shadowOrder.push_back(index);
    m->shadow.push_back({world, tint});
  }
}

void Renderer::DrawUnlit(MeshHandle mesh, const glm::mat4& world, const glm::vec4& color) {
  auto& s = *state_;
  if (!AcceptDraw(s, "DrawUnlit")) return;
  MeshRecord* m = FindRecord(s, mesh);
  if (!m) return;
  const glm::vec3 centre = TransformPoint(world, m->centre);
  if (!s.cameraVolume.Overlaps(centre, m->radius * MaxScale(world))) return;
  if (m->unlit.empty()) s.unlitOrder.push_back(mesh.id - 1);
  m->unlit.push_back({world, color});
  // Squared distance is enough for sorting. The entry must be added with the instance, as
  // SortUnlitFarToNear reads both lists by the same index.
  const glm::vec3 toCamera = centre - s.frame.params.cameraPosition;
  m->unlitDistance.push_back(glm::dot(toCamera, toCamera));
}

void Renderer::DrawLine(const glm::vec3& start, const glm::vec3& end, float width,
                        const glm::vec4& color) {
  auto& s = *state_;
  if (!AcceptDraw(s, "DrawLine")) return;
  const float length = glm::length(end - start);
  if (!(length > 0.0f)) return;
  // A solid line is a single dash that covers the whole length.
  AddGroundLine(s.frame, start, end, width, {{0.0f, length}}, color);
}

void Renderer::DrawDashedLine(const DashedLine& line) {
  auto& s = *state_;
  if (!AcceptDraw(s, "DrawDashedLine")) return;
  const float length = glm::length(line.end - line.start);
  AddGroundLine(s.frame, line.start, line.end, line.width,
                DashSpans(length, line.dashLength, line.gapLength, line.dashOffset), line.color);
}

void Renderer::DrawSprite(const SpriteQuad& q) {
  auto& s = *state_;
  if (!AcceptDraw(s, "DrawSprite")) return;
  // Id 0 passes this test and draws with the backend's white texture, that is, in plain colour.
  if (q.texture.id > s.textures.size()) {
    ++s.unknownTextureDraws;
    return;
  }
  // Also keeps the division by q.size below from meeting a zero.
  if (!(q.size.x > 0.0f) || !(q.size.y > 0.0f)) return;
  auto& f = s.frame;

  const float c = std::cos(q.rotation), sn = std::sin(q.rotation);
  // The pivot is a fraction of the size: (0.5, 0.5) on a 100 x 40 sprite turns it about the point
  // (50, 20) from its corner.
  const glm::vec2 pivot = q.position + q.size * q.pivot;
  const auto place = [&](glm::vec2 p) {
    const glm::vec2 d = p - pivot;
    return pivot + glm::vec2(d.x * c - d.y * sn, d.x * sn + d.y * c);
  };
  const glm::vec2 half = q.size * 0.5f;
  const glm::vec2 centre = q.position + half;

  glm::vec4 clip(-1e9f, -1e9f, 1e9f, 1e9f);
  // From x, y, width, height to two corners: (10, 20, 100, 50) becomes (10, 20, 110, 70).
  // Unclipped sprites keep the huge rectangle above.
  if (q.clip) clip = {q.clipRect.x, q.clipRect.y, q.clipRect.x + q.clipRect.z, q.clipRect.y + q.clipRect.w};

  // The shadow offset is in screen pixels; the shader needs it in the sprite's texture space.
  const glm::vec2 unrotated(q.sdf.shadowOffset.x * c + q.sdf.shadowOffset.y * sn,
                            -q.sdf.shadowOffset.x * sn + q.sdf.shadowOffset.y * c);
  // A uv span of 0.25 over 50 pixels gives 0.005 per pixel.
  const glm::vec2 uvPerPixel = glm::vec2(q.uvRect.z - q.uvRect.x, q.uvRect.w - q.uvRect.y) / q.size;
  const glm::vec2 shadowUv = unrotated * uvPerPixel;

  UiVertex v{};
  v.color = q.color;
  v.clip = clip;
  // The radius stops at half the shorter side, where the corner arcs meet.
  v.style = {q.mode == SpriteMode::SdfText ? 1.0f : 0.0f,
             std::clamp(q.cornerRadius, 0.0f, std::min(half.x, half.y)), q.sdf.edge,
             std::max(q.sdf.outlineWidth, 0.0f)};
  v.outlineColor = q.sdf.outlineColor;
  v.shadowColor = q.sdf.shadowColor;
  v.shadowParams = {shadowUv.x, shadowUv.y, std::max(q.sdf.shadowSoftness, 1e-3f), 0.0f};

  const glm::vec2 corners[4] = {q.position, q.position + glm::vec2(q.size.x, 0.0f),
                                q.position + q.size, q.position + glm::vec2(0.0f, q.size.y)};
  const glm::vec2 uvs[4] = {{q.uvRect.x, q.uvRect.y}, {q.uvRect.z, q.uvRect.y},
                            {q.uvRect.z, q.uvRect.w}, {q.uvRect.x, q.uvRect.w}};
  for (int i = 0; i < 4; ++i) {
    v.position = place(corners[i]);
    v.uv = uvs[i];
    // Measured from the centre before rotation, so the sprite's own axes still apply when it is
    // turned.
    v.local = {corners[i] - centre, half};
    f.uiVertices.push_back(v);
  }

  const int index = static_cast<int>(f.uiVertices.size() / 4) - 1;
  // Merging with the last batch alone preserves the painting order: textures A, A, B, A make three
  // batches, not two.
  if (!f.uiBatches.empty() && f.uiBatches.back().texture == q.texture) {
    ++f.uiBatches.back().spriteCount;
  } else {
    f.uiBatches.push_back({q.texture, index, 1});
  }
}

}  // namespace engine
