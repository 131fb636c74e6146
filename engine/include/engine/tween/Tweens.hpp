#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Object.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

class Transform;

/// Making tweens. Durations are seconds (0 finishes at the next tween phase; negative or
/// non-finite durations are logged as errors and treated as 0). Every tween has a target object:
/// it ends silently (no callback) once that object is destroyed, and Kill(target) ends it. A
/// target that is already destroyed is refused with an error and an empty handle.
///
/// Getters and setters passed here run only while the target is alive, so they may capture the
/// target by reference or raw pointer. The generic To/Color tweens are how other systems animate
/// their own values: a UI image's fill amount or a slider's value (float), an anchored position
/// (vec2), a colour (vec4 RGBA).
namespace Tweens {

/// World position to `end`.
Tween Move(Transform& transform, glm::vec3 end, float duration);
/// Local position (relative to the parent) to `end`.
Tween MoveLocal(Transform& transform, glm::vec3 end, float duration);
/// The world height alone to `end`; x and z stay free for whatever else moves the transform, and
/// are read back every frame.
Tween MoveY(Transform& transform, float end, float duration);
/// The local height alone (relative to the parent) to `end`, the same way.
Tween MoveLocalY(Transform& transform, float end, float duration);
/// World position to `end` in `numJumps` hops: the straight-line motion follows the ease, and
/// each hop adds a parabola of height `jumpPower` (metres, along +y) over an equal share of the
/// duration, so the transform lands exactly on `end`.
Tween Jump(Transform& transform, glm::vec3 end, float jumpPower, int numJumps, float duration);
/// Local scale to `end`.
Tween Scale(Transform& transform, glm::vec3 end, float duration);
/// World rotation to `end` the shortest way round.
Tween Rotate(Transform& transform, glm::quat end, float duration);
/// Turns the world rotation by `eulerDegrees` added to its Euler angles (see Transform), whole
/// turns included: (0, 720, 0) spins twice about the vertical and ends where it began.
Tween RotateBy(Transform& transform, glm::vec3 eulerDegrees, float duration);

/// Any float value, read through `get` when the tween starts and written through `set`.
Tween To(const Object& target, std::function<float()> get, std::function<void(float)> set,
         float end, float duration);
Tween To(const Object& target, std::function<glm::vec2()> get,
         std::function<void(glm::vec2)> set, glm::vec2 end, float duration);
Tween To(const Object& target, std::function<glm::vec3()> get,
         std::function<void(glm::vec3)> set, glm::vec3 end, float duration);
/// A colour (RGBA, components 0..1), every channel interpolated alike.
Tween Color(const Object& target, std::function<glm::vec4()> get,
            std::function<void(glm::vec4)> set, glm::vec4 end, float duration);

/// Counts from `from` to `to`, handing `setText` the whole number (rounded to nearest) each time
/// it changes: "12,345" with `thousandsSeparators`, "12345" without; negatives get a '-'.
Tween Counter(const Object& target, std::int64_t from, std::int64_t to, float duration,
              std::function<void(const std::string&)> setText, bool thousandsSeparators);

/// Calls `action` after `seconds` (game time, or real time with SetUpdate(true)).
Tween Delay(float seconds, std::function<void()> action);
/// As above, dropped silently if `owner` is destroyed first.
Tween Delay(const Object& owner, float seconds, std::function<void()> action);

/// Ends every tween and sequence whose target is `target` (the very object: a Transform's tweens
/// are not a GameObject's), steps of sequences included (the rest of such a sequence goes on).
/// With `complete` each jumps to its end value and runs its OnComplete callback.
void Kill(const Object& target, bool complete = false);

}  // namespace Tweens
}  // namespace engine
