#pragma once
#include <DetourObstacleAvoidance.h>

namespace engine {

/// Picks an agent's velocity for the step among samples round the one it wants, scoring each by
/// how far it strays from the wanted and the current velocity, which side of each neighbour it
/// passes, and how soon it would meet a neighbour or a wall. The model and the weights are
/// Detour's adaptive sampling (`dtObstacleAvoidanceParams`); the neighbours are kept as flat
/// arrays with everything that does not depend on the sample worked out once, and a sample is
/// dropped as soon as its earliest meeting alone makes it worse than the best so far.
class VelocitySampler {
public:
  static constexpr int kMaxCircles = 8;
  static constexpr int kMaxSegments = 8;

  void Reset();
  /// A neighbour at `pos` of radius `rad`, moving at `vel` and wanting `dvel`. Beyond
  /// kMaxCircles, dropped.
  void AddCircle(const float* pos, float rad, const float* vel, const float* dvel);
  /// A wall from p to q. Beyond kMaxSegments, dropped.
  void AddSegment(const float* p, const float* q);
  /// The chosen velocity for an agent at `pos` of radius `rad`, at most `vmax` fast, moving at
  /// `vel` and wanting `dvel`, written to `nvel`.
  void Sample(const float* pos, float rad, float vmax, const float* vel, const float* dvel,
              float* nvel, const dtObstacleAvoidanceParams& params);

private:
  struct Weights {
    float desired, current, side, toi, horizon, invHorizon, invVmax;
  };
  void Prepare(const float* pos, float rad, const float* vel, const float* dvel);
  float Score(float vx, float vz, const float* vel, const float* dvel, float best,
              const Weights& w) const;

  // Raw neighbours as added.
  int circles_ = 0;
  float pos_[kMaxCircles][2];
  float vel_[kMaxCircles][2];
  float dvel_[kMaxCircles][2];
  float rad_[kMaxCircles];
  // Per neighbour, relative to the agent: offset, squared gap at contact, the velocity the
  // sample's doubled velocity is taken against, and the two axes the side is judged by.
  float sx_[kMaxCircles], sz_[kMaxCircles], gap_[kMaxCircles];
  float wx_[kMaxCircles], wz_[kMaxCircles];
  float dpx_[kMaxCircles], dpz_[kMaxCircles], npx_[kMaxCircles], npz_[kMaxCircles];

  int segments_ = 0;
  float p_[kMaxSegments][2];
  float q_[kMaxSegments][2];
  bool touch_[kMaxSegments];
  float ox_ = 0.0f, oz_ = 0.0f;  // the agent's position
};

}  // namespace engine
