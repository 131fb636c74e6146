#pragma once
#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tweens.hpp"

namespace tween_test {

/// A value with its own lifetime, tweened through raw-pointer setters.
class Level : public engine::Behaviour {
public:
  float value = 0.0f;
};

/// A sequence test: what ran, in order, and a ready-made sequence over a few objects.
class SequenceTest : public TweenTest {
protected:
  std::function<void()> Note(std::string what) {
    return [this, what] { events.push_back(what); };
  }
  /// Every callback of `tween` noted as "<name>.update" and so on; OnUpdate only with `updates`.
  engine::Tween Noted(engine::Tween tween, const std::string& name, bool updates = false) {
    if (updates) tween.OnUpdate(Note(name + ".update"));
    return tween.OnStepComplete(Note(name + ".step"))
        .OnComplete(Note(name + ".complete"))
        .OnKill(Note(name + ".kill"));
  }
  static engine::Tween Linear(engine::Tween tween) {
    return tween.SetEase(engine::EaseType::Linear);
  }
  engine::Tween Fill(Level& level, float end, float duration) {
    Level* l = &level;
    return Linear(engine::Tweens::To(level, [l] { return l->value; },
                                     [l](float v) { l->value = v; }, end, duration));
  }

  /// The layout most cases play, all linear, 2.5 s long:
  ///   0.00-1.00  mover x 0 -> 10 (Append)      0.00-0.50  mover scale 1 -> 3 (Join)
  ///   0.25-0.75  level 0 -> 1 (Insert)         1.00-1.50  interval
  ///   0.80       callback "mid" (Insert)       1.50-2.50  mover y 0 -> 5 (Append, relative)
  ///   2.50       callback "end" (Append)
  /// With `target` the sequence is made on that object.
  engine::Sequence Standard(engine::Transform& mover, Level& level,
                            const engine::Object* target = nullptr) {
    using engine::Tweens::Move;
    move = Noted(Linear(Move(mover, glm::vec3(10, 0, 0), 1.0f)), "move");
    scale = Noted(Linear(engine::Tweens::Scale(mover, glm::vec3(3), 0.5f)), "scale");
    fill = Noted(Fill(level, 1.0f, 0.5f), "fill");
    rise = Noted(Linear(Move(mover, glm::vec3(0, 5, 0), 1.0f).SetRelative()), "rise");
    engine::Sequence s =
        target ? engine::Tweens::NewSequence(*target) : engine::Tweens::NewSequence();
    s.Append(move).Join(scale).Insert(0.25f, fill).InsertCallback(0.8f, Note("mid"));
    s.AppendInterval(0.5f).Append(rise).AppendCallback(Note("end"));
    Noted(s, "seq");
    return s;
  }

  std::vector<std::string> events;
  engine::Tween move, scale, fill, rise;
};

}  // namespace tween_test
