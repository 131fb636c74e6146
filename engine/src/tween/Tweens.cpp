/*
 * Turns a caller's getter, setter or callback into a track and hands it to MakeTween, which checks
 * the target and duration and registers the tween. The value overloads share ValueTween; the
 * counter and the delays build their own tracks. No animated value is read or written here: the
 * getter first runs when the module starts the tween, after its delay.
 */
#include "engine/tween/Tweens.hpp"

#include "engine/core/Debug.hpp"
#include "tween/CounterTrack.hpp"
#include "tween/TweenFactory.hpp"
#include "tween/TweenModule.hpp"

namespace engine::Tweens {
namespace {

template <class V>
Tween ValueTween(const char* what, const Object& target, std::function<V()> get,
                 std::function<void(V)> set, V end, float duration) {
  // An empty std::function throws when called, which would happen only later, in the tween phase,
  // so it is turned away here.
  if (!get || !set) {
    Debug::LogError("{}: the getter and the setter must both be given; no tween made", what);
    return Tween();
  }
  if (!CheckEndValue(what, end)) return Tween();
  return MakeTween(what, &target,
                   std::make_unique<ValueTrack<V>>(std::move(get), std::move(set), end), duration);
}

}  // namespace

Tween To(const Object& target, std::function<float()> get, std::function<void(float)> set,
         float end, float duration) {
  return ValueTween("Tweens::To", target, std::move(get), std::move(set), end, duration);
}

Tween To(const Object& target, std::function<glm::vec2()> get,
         std::function<void(glm::vec2)> set, glm::vec2 end, float duration) {
  return ValueTween("Tweens::To", target, std::move(get), std::move(set), end, duration);
}

Tween To(const Object& target, std::function<glm::vec3()> get,
         std::function<void(glm::vec3)> set, glm::vec3 end, float duration) {
  return ValueTween("Tweens::To", target, std::move(get), std::move(set), end, duration);
}

Tween Color(const Object& target, std::function<glm::vec4()> get,
            std::function<void(glm::vec4)> set, glm::vec4 end, float duration) {
  return ValueTween("Tweens::Color", target, std::move(get), std::move(set), end, duration);
}

// The ends are integers, so they need no finite check.
Tween Counter(const Object& target, std::int64_t from, std::int64_t to, float duration,
              std::function<void(const std::string&)> setText, bool thousandsSeparators) {
  if (!setText) {
    Debug::LogError("Tweens::Counter: no text setter given; no tween made");
    return Tween();
  }
  return MakeTween("Tweens::Counter", &target,
                   std::make_unique<CounterTrack>(from, to, std::move(setText), thousandsSeparators),
                   duration);
}

// With no target, nothing ties this to an object's life, and Kill by target does not match it.
Tween Delay(float seconds, std::function<void()> action) {
  return MakeTween("Tweens::Delay", nullptr, std::make_unique<EmptyTrack>(), seconds)
      .OnComplete(std::move(action));
}

// If the owner is destroyed before the time is up, the tween ends without running the action.
Tween Delay(const Object& owner, float seconds, std::function<void()> action) {
  return MakeTween("Tweens::Delay", &owner, std::make_unique<EmptyTrack>(), seconds)
      .OnComplete(std::move(action));
}

// Existing does not create the module: without one there are no tweens to end.
void Kill(const Object& target, bool complete) {
  if (TweenModule* m = TweenModule::Existing()) m->KillTarget(target, complete);
}

}  // namespace engine::Tweens
