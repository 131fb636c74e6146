#include "nav/VelocitySampler.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/Angles.hpp"

namespace engine {
namespace {

// Closer than this to a wall the agent touches it: only velocities away from it are free.
constexpr float kTouchDistance = 0.01f;
// Below this squared relative speed two agents are taken not to close on each other.
constexpr float kStillRelative = 0.0001f;
constexpr float kParallel = 1e-6f;
// Keeps the time-of-impact penalty finite for a meeting now.
constexpr float kToiBias = 0.1f;
// Walls are met later than they are: an agent heading for one avoids it less than a neighbour.
constexpr float kWallTimeScale = 2.0f;
// How far the neighbour's wanted velocity must turn against the agent's before the agent passes
// it on the other side.
constexpr float kSideBias = 0.01f;

float SegmentDistanceSqr(float px, float pz, const float* a, const float* b) {
  const float dx = b[0] - a[0];
  const float dz = b[1] - a[1];
  const float len = dx * dx + dz * dz;
  float t = len > 0.0f ? ((px - a[0]) * dx + (pz - a[1]) * dz) / len : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = a[0] + t * dx - px;
  const float ez = a[1] + t * dz - pz;
  return ex * ex + ez * ez;
}

}  // namespace

void VelocitySampler::Reset() {
  circles_ = 0;
  segments_ = 0;
}

void VelocitySampler::AddCircle(const float* pos, float rad, const float* vel, const float* dvel) {
  if (circles_ >= kMaxCircles) return;
  const int i = circles_++;
  pos_[i][0] = pos[0];
  pos_[i][1] = pos[2];
  vel_[i][0] = vel[0];
  vel_[i][1] = vel[2];
  dvel_[i][0] = dvel[0];
  dvel_[i][1] = dvel[2];
  rad_[i] = rad;
}

void VelocitySampler::AddSegment(const float* p, const float* q) {
  if (segments_ >= kMaxSegments) return;
  const int i = segments_++;
  p_[i][0] = p[0];
  p_[i][1] = p[2];
  q_[i][0] = q[0];
  q_[i][1] = q[2];
}

void VelocitySampler::Prepare(const float* pos, float rad, const float* vel, const float* dvel) {
  ox_ = pos[0];
  oz_ = pos[2];
  for (int i = 0; i < circles_; ++i) {
    const float sx = pos_[i][0] - ox_;
    const float sz = pos_[i][1] - oz_;
    const float reach = rad + rad_[i];
    sx_[i] = sx;
    sz_[i] = sz;
    gap_[i] = sx * sx + sz * sz - reach * reach;
    wx_[i] = vel[0] + vel_[i][0];
    wz_[i] = vel[2] + vel_[i][1];
    const float len = std::sqrt(sx * sx + sz * sz);
    const float dpx = len > 0.0f ? sx / len : 0.0f;
    const float dpz = len > 0.0f ? sz / len : 0.0f;
    dpx_[i] = dpx;
    dpz_[i] = dpz;
    // Pass on the side the two are already drifting apart on; head on, to the right.
    const float dvx = dvel_[i][0] - dvel[0];
    const float dvz = dvel_[i][1] - dvel[2];
    const bool leftward = dvx * dpz - dpx * dvz < kSideBias;
    npx_[i] = leftward ? -dpz : dpz;
    npz_[i] = leftward ? dpx : -dpx;
  }
  for (int i = 0; i < segments_; ++i)
    touch_[i] = SegmentDistanceSqr(ox_, oz_, p_[i], q_[i]) < kTouchDistance * kTouchDistance;
}

float VelocitySampler::Score(float vx, float vz, const float* vel, const float* dvel, float best,
                             const Weights& w) const {
  const float ex = vx - dvel[0];
  const float ez = vz - dvel[2];
  const float cx = vx - vel[0];
  const float cz = vz - vel[2];
  const float vpen = w.desired * std::sqrt(ex * ex + ez * ez) * w.invVmax;
  const float vcpen = w.current * std::sqrt(cx * cx + cz * cz) * w.invVmax;
  const float room = best - vpen - vcpen;
  // Straying alone costs more than the best so far: the other terms only add to it.
  if (room <= 0.0f) return best;
  // A meeting sooner than this makes the sample worse than the best, whatever else.
  const float soonest = (w.toi / room - kToiBias) * w.horizon;
  if (soonest - w.horizon > -FLT_EPSILON) return best;
  float tmin = w.horizon;
  float side = 0.0f;
  // Each of the two is taken to do half the avoiding: the sample is met against twice itself
  // less both current velocities.
  for (int i = 0; i < circles_; ++i) {
    const float ax = 2.0f * vx - wx_[i];
    const float az = 2.0f * vz - wz_[i];
    side += std::clamp(std::min((dpx_[i] * ax + dpz_[i] * az) * 0.5f + 0.5f,
                                (npx_[i] * ax + npz_[i] * az) * 2.0f),
                       0.0f, 1.0f);
  }
  for (int i = 0; i < circles_; ++i) {
    const float ax = 2.0f * vx - wx_[i];
    const float az = 2.0f * vz - wz_[i];
    const float a = ax * ax + az * az;
    if (a < kStillRelative) continue;
    const float b = ax * sx_[i] + az * sz_[i];
    const float gap = gap_[i];
    // Apart and drawing apart: they never meet.
    if (gap > 0.0f && b <= 0.0f) continue;
    const float d = b * b - a * gap;
    if (d < 0.0f) continue;
    // The meeting lies at (b - sqrt(d)) / a: no sooner than the soonest so far unless
    // b - tmin * a < sqrt(d), told without the root.
    const float late = b - tmin * a;
    if (gap > 0.0f && late >= 0.0f && late * late >= d) continue;
    const float rd = std::sqrt(d);
    float t = (b - rd) / a;
    // Already overlapping: the sooner it gets out, the better.
    if (t < 0.0f && b + rd > 0.0f) t = -t * 0.5f;
    if (t >= 0.0f && t < tmin) {
      tmin = t;
      if (tmin < soonest) return best;
    }
  }
  for (int i = 0; i < segments_; ++i) {
    float t = 0.0f;
    const float ux = q_[i][0] - p_[i][0];
    const float uz = q_[i][1] - p_[i][1];
    if (touch_[i]) {
      // Moving along or away from a wall it stands on is free.
      if (-uz * vx + ux * vz < 0.0f) continue;
    } else {
      const float d = vz * ux - vx * uz;
      if (std::fabs(d) < kParallel) continue;
      const float gx = ox_ - p_[i][0];
      const float gz = oz_ - p_[i][1];
      t = (uz * gx - ux * gz) / d;
      if (t < 0.0f || t > 1.0f) continue;
      const float s = (vz * gx - vx * gz) / d;
      if (s < 0.0f || s > 1.0f) continue;
    }
    t *= kWallTimeScale;
    if (t < tmin) {
      tmin = t;
      if (tmin < soonest) return best;
    }
  }
  if (circles_ > 0) side /= static_cast<float>(circles_);
  return vpen + vcpen + w.side * side + w.toi / (kToiBias + tmin * w.invHorizon);
}

void VelocitySampler::Sample(const float* pos, float rad, float vmax, const float* vel,
                             const float* dvel, float* nvel,
                             const dtObstacleAvoidanceParams& params) {
  Prepare(pos, rad, vel, dvel);
  const Weights w{params.weightDesVel,   params.weightCurVel, params.weightSide,
                  params.weightToi,      params.horizTime,    1.0f / params.horizTime,
                  vmax > 0.0f ? 1.0f / vmax : FLT_MAX};
  // The pattern: the centre, then rings shrinking inwards, each a fan of directions starting
  // from the wanted one, every other ring turned by half a division.
  const int divs = std::clamp<int>(params.adaptiveDivs, 1, DT_MAX_PATTERN_DIVS);
  const int rings = std::clamp<int>(params.adaptiveRings, 1, DT_MAX_PATTERN_RINGS);
  const float da = 2.0f * kPi / static_cast<float>(divs);
  const float ca = std::cos(da);
  const float sa = std::sin(da);
  float dir[2][2] = {{dvel[0], dvel[2]}, {0.0f, 0.0f}};
  const float dlen = std::hypot(dir[0][0], dir[0][1]);
  if (dlen > 1e-6f) {
    dir[0][0] /= dlen;
    dir[0][1] /= dlen;
  }
  const float ch = std::cos(da * 0.5f);
  const float sh = std::sin(da * 0.5f);
  dir[1][0] = dir[0][0] * ch - dir[0][1] * sh;
  dir[1][1] = dir[0][0] * sh + dir[0][1] * ch;
  float pat[(DT_MAX_PATTERN_DIVS * DT_MAX_PATTERN_RINGS + 1) * 2];
  int n = 0;
  pat[0] = pat[1] = 0.0f;
  n = 1;
  for (int j = 0; j < rings; ++j) {
    const float r = static_cast<float>(rings - j) / static_cast<float>(rings);
    pat[n * 2] = dir[j % 2][0] * r;
    pat[n * 2 + 1] = dir[j % 2][1] * r;
    int right = n;
    int left = n;
    ++n;
    for (int i = 1; i < divs - 1; i += 2) {
      pat[n * 2] = pat[right * 2] * ca + pat[right * 2 + 1] * sa;
      pat[n * 2 + 1] = -pat[right * 2] * sa + pat[right * 2 + 1] * ca;
      pat[n * 2 + 2] = pat[left * 2] * ca - pat[left * 2 + 1] * sa;
      pat[n * 2 + 3] = pat[left * 2] * sa + pat[left * 2 + 1] * ca;
      right = n;
      left = n + 1;
      n += 2;
    }
    if ((divs & 1) == 0) {
      pat[n * 2] = pat[left * 2] * ca - pat[left * 2 + 1] * sa;
      pat[n * 2 + 1] = pat[left * 2] * sa + pat[left * 2 + 1] * ca;
      ++n;
    }
  }
  // Round a point biased towards the wanted velocity, halving the spread at each refinement.
  float spread = vmax * (1.0f - params.velBias);
  float rx = dvel[0] * params.velBias;
  float rz = dvel[2] * params.velBias;
  const float limit = (vmax + 0.001f) * (vmax + 0.001f);
  for (int k = 0; k < params.adaptiveDepth; ++k) {
    float best = FLT_MAX;
    float bx = 0.0f;
    float bz = 0.0f;
    for (int i = 0; i < n; ++i) {
      const float vx = rx + pat[i * 2] * spread;
      const float vz = rz + pat[i * 2 + 1] * spread;
      if (vx * vx + vz * vz > limit) continue;
      const float score = Score(vx, vz, vel, dvel, best, w);
      if (score < best) {
        best = score;
        bx = vx;
        bz = vz;
      }
    }
    rx = bx;
    rz = bz;
    spread *= 0.5f;
  }
  nvel[0] = rx;
  nvel[1] = 0.0f;
  nvel[2] = rz;
}

}  // namespace engine
