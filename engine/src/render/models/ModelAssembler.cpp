/*
 * Gathers named parts and turns them into one finished model. Part makes or finds a part, callers
 * draw through the builder it returns, and Finish then scales, grounds and centres everything in
 * that order. Finish moves the parts and the model out, so an assembler and its builders are spent
 * after it.
 */
#include "render/models/ModelAssembler.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.hpp"

namespace engine::models {

glm::mat4 At(float x, float y, float z) { return At(glm::vec3(x, y, z)); }
glm::mat4 At(glm::vec3 position) { return glm::translate(glm::mat4(1.0f), position); }
// Turns about the origin, in degrees: At(p) * RotX(a) spins a shape about its own centre and then
// moves it, while the reverse order would swing it around the origin.
glm::mat4 RotX(float degrees) {
  return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(1, 0, 0));
}
glm::mat4 RotY(float degrees) {
  return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 1, 0));
}
glm::mat4 RotZ(float degrees) {
  return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 0, 1));
}
glm::mat4 Scale(float x, float y, float z) {
  return glm::scale(glm::mat4(1.0f), glm::vec3(x, y, z));
}

ModelAssembler::ModelAssembler(std::string name, Rig rig) {
  model_.name = std::move(name);
  model_.rig = rig;
}

MeshBuilder ModelAssembler::Part(std::string_view name, std::string_view parent, glm::vec3 pivot,
                                 PartOptions options) {
  for (ModelPart& part : parts_) {
    if (part.name == name) return MeshBuilder(part.mesh);
  }
  ModelPart& part = parts_.emplace_back();
  part.name = std::string(name);
  part.pivot = pivot;
  part.group = std::move(options.group);
  part.hiddenByDefault = options.hidden;
  part.tinted = options.tinted;
  if (!parent.empty()) {
    // The search stops short of the part just added, so a part can't be its own parent and
    // parentIndex points to an earlier part.
    const auto found = std::find_if(parts_.begin(), parts_.end() - 1,
                                    [&](const ModelPart& p) { return p.name == parent; });
    if (found == parts_.end() - 1) {
      Debug::LogError("model {}: part {} names parent {}, which is not added yet; hung off the root",
                      model_.name, name, parent);
    } else {
      part.parent = std::string(parent);
      part.parentIndex = static_cast<int>(found - parts_.begin());
    }
  }
  return MeshBuilder(part.mesh);
}

Model ModelAssembler::Finish(float scale) {
  // Negated so that NaN, which fails the comparison, is caught along with zero and negative
  // scales.
  if (!(scale > 0.0f) || !std::isfinite(scale)) {
    Debug::LogError("model {}: scale {} must be positive; kept at 1", model_.name, scale);
    scale = 1.0f;
  }
  for (ModelPart& part : parts_) {
    for (Vertex& v : part.mesh.vertices) v.position *= scale;
    part.pivot *= scale;
  }
  glm::vec3 lo(std::numeric_limits<float>::max());
  glm::vec3 hi(std::numeric_limits<float>::lowest());
  for (const ModelPart& part : parts_) {
    if (part.mesh.indices.empty()) Debug::LogError("model {}: part {} has no triangles", model_.name, part.name);
    for (const Vertex& v : part.mesh.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
  }
  // With no vertices lo and hi keep their inverted starting values; zeroing them keeps the shift
  // finite.
  if (lo.x > hi.x) {
    Debug::LogError("model {} has no geometry", model_.name);
    lo = hi = glm::vec3(0.0f);
  }
  const glm::vec3 shift(-0.5f * (lo.x + hi.x), -lo.y, -0.5f * (lo.z + hi.z));
  float hipSum = 0.0f;
  int legs = 0;
  for (ModelPart& part : parts_) {
    for (Vertex& v : part.mesh.vertices) v.position += shift;
    part.pivot += shift;
    if (part.name.starts_with("leg_")) {
      hipSum += part.pivot.y;
      ++legs;
    }
  }
  model_.boundsMin = lo + shift;
  model_.boundsMax = hi + shift;
  if (strideHz_ > 0.0f) {
    model_.strideHz = strideHz_;
  } else if (legs > 0) {
    // A pendulum's rate goes with one over the square root of its length.
    const float hip = std::max(0.05f, hipSum / static_cast<float>(legs));
    // A hip 0.85 above the ground gives 0.95 Hz and one at 0.2 about 1.96; at 0.05 the formula's
    // 3.9 is cut to 2.4.
    model_.strideHz = std::clamp(0.95f * std::sqrt(0.85f / hip), 0.45f, 2.4f);
  }
  model_.parts.assign(std::make_move_iterator(parts_.begin()), std::make_move_iterator(parts_.end()));
  parts_.clear();
  return std::move(model_);
}

}  // namespace engine::models
