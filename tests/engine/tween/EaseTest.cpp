#include "engine/tween/Ease.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using namespace engine;

namespace {

// The published curves, written out again here in double precision so the engine's float code
// is checked against the formulas rather than against itself.
constexpr double kC1 = 1.70158;
constexpr double kC3 = kC1 + 1.0;

double BounceOutReference(double t) {
  const double n1 = 7.5625, d1 = 2.75;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) return n1 * (t - 1.5 / d1) * (t - 1.5 / d1) + 0.75;
  if (t < 2.5 / d1) return n1 * (t - 2.25 / d1) * (t - 2.25 / d1) + 0.9375;
  return n1 * (t - 2.625 / d1) * (t - 2.625 / d1) + 0.984375;
}

struct Curve {
  EaseType type;
  const char* name;
  std::function<double(double)> formula;
};

const Curve kCurves[] = {
    {EaseType::Linear, "Linear", [](double t) { return t; }},
    {EaseType::OutQuad, "OutQuad", [](double t) { return 1 - (1 - t) * (1 - t); }},
    {EaseType::InBack, "InBack", [](double t) { return kC3 * t * t * t - kC1 * t * t; }},
    {EaseType::OutBack, "OutBack",
     [](double t) { return 1 + kC3 * std::pow(t - 1, 3) + kC1 * std::pow(t - 1, 2); }},
    {EaseType::InOutSine, "InOutSine",
     [](double t) { return -(std::cos(std::numbers::pi * t) - 1) / 2; }},
    {EaseType::InBounce, "InBounce", [](double t) { return 1 - BounceOutReference(1 - t); }},
};

TEST(EaseCurves, MatchTheFormulasAtQuarterPoints) {
  for (const Curve& curve : kCurves) {
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      SCOPED_TRACE(testing::Message() << curve.name << " at t=" << t);
      EXPECT_NEAR(Ease::Evaluate(curve.type, static_cast<float>(t)), curve.formula(t), 1e-6);
    }
  }
}

TEST(EaseCurves, KnownLandmarks) {
  // The default ease is three quarters of the way at half time.
  EXPECT_FLOAT_EQ(Ease::Evaluate(EaseType::OutQuad, 0.5f), 0.75f);
  // The back curves leave 0..1: InBack pulls below 0, OutBack overshoots past 1.
  EXPECT_LT(Ease::Evaluate(EaseType::InBack, 0.3f), 0.0f);
  EXPECT_GT(Ease::Evaluate(EaseType::OutBack, 0.7f), 1.0f);
}

TEST(EaseCurves, EndsAreExactAndOutsideIsClamped) {
  for (const Curve& curve : kCurves) {
    SCOPED_TRACE(curve.name);
    EXPECT_EQ(Ease::Evaluate(curve.type, 0.0f), 0.0f);
    EXPECT_EQ(Ease::Evaluate(curve.type, 1.0f), 1.0f);
    EXPECT_EQ(Ease::Evaluate(curve.type, -3.0f), 0.0f);
    EXPECT_EQ(Ease::Evaluate(curve.type, 7.0f), 1.0f);
    EXPECT_EQ(Ease::Evaluate(curve.type, std::nanf("")), 0.0f);
  }
}

}  // namespace
