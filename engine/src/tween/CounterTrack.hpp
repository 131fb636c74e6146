#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "tween/TweenTrack.hpp"

namespace engine {

/// A whole number counting from one value to another, shown as text.
class CounterTrack final : public TweenTrack {
public:
  CounterTrack(std::int64_t from, std::int64_t to, std::function<void(const std::string&)> setText,
               bool thousandsSeparators);
  void Begin(bool relative) override;
  void Apply(float eased, float linear, float cycles) override;

  /// "-1,234,567" with separators, "-1234567" without.
  static std::string Format(std::int64_t value, bool thousandsSeparators);

private:
  std::int64_t from_;
  std::int64_t to_;
  std::function<void(const std::string&)> setText_;
  bool separators_;
  bool written_ = false;
  std::int64_t shown_ = 0;
};

}  // namespace engine
