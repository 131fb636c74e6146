#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "render/models/ModelAssembler.hpp"
#include "render/models/Palette.hpp"

namespace engine::models {

// The shared two-legged bird: an egg-shaped body, a neck curving up through `neck` points, a round
// head with a beak, folded wings and thin legs with three toes. Lengths are metres.
struct BirdLook {
  float hipY = 0.4f;                      // where the legs meet the body
  glm::vec3 bodyRadii{0.15f, 0.15f, 0.25f};
  float bodyLift = 0.1f;                  // body centre above the hips
  std::vector<glm::vec3> neck;            // from the body's front upwards; the head sits on the last
  float neckRadius = 0.04f;
  float headRadius = 0.07f;
  float beakLength = 0.08f;
  float beakDroop = 10.0f;                // degrees below horizontal
  float legRadius = 0.015f;
  float toeLength = 0.08f;

  glm::vec4 body = palette::White();
  glm::vec4 wing = palette::White();
  std::vector<glm::vec4> neckColors;      // one per neck segment, repeating; empty: the body colour
  glm::vec4 head = palette::White();
  glm::vec4 beak = palette::Yellow();
  glm::vec4 beakTip = palette::Yellow();
  glm::vec4 legs = palette::Orange();
};

// Where the plan put things, for each bird's own tail and crest.
struct BirdFrame {
  glm::vec3 bodyCentre{0.0f};
  glm::vec3 tailRoot{0.0f};
  glm::vec3 headCentre{0.0f};
};

// Adds parts "body", "neck", "head", "wing_l/r" and "leg_l/r"; the caller adds a "tail".
BirdFrame BuildBird(ModelAssembler& model, const BirdLook& look);

}  // namespace engine::models
