#pragma once
#include <functional>
#include <utility>

namespace engine {

/// The value a tween animates. The tween engine calls it only while the tween's target is alive,
/// so an implementation may hold the target by raw pointer.
class TweenTrack {
public:
  virtual ~TweenTrack() = default;
  /// Reads the start value when the tween starts (after its delay). With `relative` the end given
  /// at creation is an offset from that start.
  virtual void Begin(bool relative) = 0;
  /// Writes the value for eased progress `eased` (0 at the start, 1 at the end, beyond for
  /// overshooting curves), raw progress `linear` through the current loop (0..1, running
  /// backwards on a yoyo's way back) after `cycles` whole changes already added (incremental
  /// loops; 0 otherwise).
  virtual void Apply(float eased, float linear, float cycles) = 0;
};

/// A track that animates nothing: delayed calls are tweens with only a duration and a callback.
class EmptyTrack final : public TweenTrack {
public:
  void Begin(bool) override {}
  void Apply(float, float, float) override {}
};

/// Start-to-end interpolation of any value with + , - and scaling by float (float, glm vectors,
/// colours), through a getter and a setter.
template <class V>
class ValueTrack final : public TweenTrack {
public:
  ValueTrack(std::function<V()> get, std::function<void(V)> set, V end)
      : get_(std::move(get)), set_(std::move(set)), start_(end), end_(end) {}

  void Begin(bool relative) override {
    start_ = get_();
    if (relative) end_ = start_ + end_;
  }

  void Apply(float eased, float, float cycles) override {
    // Weighted sum, not start + change * eased, so the first loop lands exactly on the end.
    V from = start_;
    V to = end_;
    if (cycles != 0.0f) {
      const V change = end_ - start_;
      from = start_ + change * cycles;
      to = from + change;
    }
    set_(from * (1.0f - eased) + to * eased);
  }

private:
  std::function<V()> get_;
  std::function<void(V)> set_;
  V start_;
  V end_;
};

}  // namespace engine
