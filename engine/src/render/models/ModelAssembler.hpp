#pragma once
#include <glm/glm.hpp>

#include <deque>
#include <string>
#include <string_view>

#include "engine/render/MeshBuilder.hpp"
#include "engine/render/ModelLibrary.hpp"

namespace engine::models {

glm::mat4 At(float x, float y, float z);
glm::mat4 At(glm::vec3 position);
glm::mat4 RotX(float degrees);
glm::mat4 RotY(float degrees);
glm::mat4 RotZ(float degrees);
glm::mat4 Scale(float x, float y, float z);

struct PartOptions {
  std::string group;
  bool hidden = false;
  bool tinted = false;
};

// Collects a model's parts while its family code draws them, then hands over the finished model.
// Parts may be authored anywhere: Finish stands the model on y = 0 and centres it on x/z.
class ModelAssembler {
public:
  ModelAssembler(std::string name, Rig rig);

  // A builder onto a new part, or onto the existing part of that name (the other arguments are
  // then ignored). A parent must be added before its children.
  MeshBuilder Part(std::string_view name, std::string_view parent = "", glm::vec3 pivot = {},
                   PartOptions options = {});
  // Long-legged animals step slower; the default comes from the hip height.
  void SetStrideHz(float hz) { strideHz_ = hz; }
  // `scale` resizes the whole model about the origin first, for authoring in handy units.
  Model Finish(float scale = 1.0f);

private:
  Model model_;
  std::deque<ModelPart> parts_;  // a deque keeps handed-out MeshBuilders valid as parts are added
  float strideHz_ = 0.0f;
};

}  // namespace engine::models
