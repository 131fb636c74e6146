/*
 * Leads a tour visitor through the collection pen. Start copies the pen's points and aims at the
 * first, each MoveToNextPoint call sends the agent towards one more, and MoveToEntrance ends the
 * trip. DropMoney leaves a bill priced from the pen's animals and the keeper's level. The pen has
 * to be set before Start runs, or there are no points and the visitor leaves at once.
 */
#include "zoo/ClientAIMiniZoo.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Debug.hpp"
#include "engine/core/Random.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "player/Player.hpp"
#include "zoo/EnclosureCollection.hpp"
#include "zoo/GroundCash.hpp"
#include "zoo/MovementSMMZ.hpp"

namespace menagerie {

namespace {
constexpr float kDropJumpHeight = 1.0f;
constexpr float kDropJumpSeconds = 0.5f;
}  // namespace

void ClientAIMiniZoo::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("dropTemplate", &ClientAIMiniZoo::dropTemplate);
}

void ClientAIMiniZoo::Awake() {
  VisitorBase::Awake();
  _sm = GetComponent<MovementSMMZ>();
}

void ClientAIMiniZoo::SetEnclosureTarget(EnclosureCollection& pen) { _enclosureTarget = pen; }

void ClientAIMiniZoo::Start() {
  if (EnclosureCollection* pen = _enclosureTarget.get()) tabTransform = pen->GetListPosClient();
  // Empty references go first, so front() below is a real point and none of them counts as a stop.
  std::erase_if(tabTransform, [](const auto& t) { return !t; });
  if (tabTransform.empty()) {
    engine::Debug::LogError("tour visitor \"{}\": the collection pen has no tour points; it leaves",
                            gameObject().name());
    MoveToEntrance();
    return;
  }
  targetPos = tabTransform.front()->position();
}

bool ClientAIMiniZoo::HasFinishMiniZoo() const { return incrementationPos >= static_cast<int>(tabTransform.size()); }

// The index advances on departure, not on arrival: with 3 points the third call makes it 3, so
// HasFinishMiniZoo is already true while the visitor still walks to the last one.
void ClientAIMiniZoo::MoveToNextPoint() {
  if (HasFinishMiniZoo()) return;
  if (const engine::Transform* point = tabTransform[static_cast<std::size_t>(incrementationPos)].get())
    targetPos = point->position();
  if (_agent) _agent->SetDestination(targetPos);
  ++incrementationPos;
  stoppedHere_ = false;
}

void ClientAIMiniZoo::MoveToEntrance() {
  // Once is enough: entering the walk again every frame would restart its animation each time.
  if (leaving_) return;
  // Set before the state change, so a call made from inside it returns at once.
  leaving_ = true;
  HeadForExit();
  if (_sm && _sm->movingState) _sm->ChangeState(*_sm->movingState);
}

void ClientAIMiniZoo::Kill() { engine::Destroy(gameObject()); }

// Example: 4 living animals and level 3 give 7^3 = 343. Destroyed animals are not counted, and an
// empty pen gives 0 whatever the level.
int ClientAIMiniZoo::DropValue() const {
  const EnclosureCollection* pen = _enclosureTarget.get();
  if (!pen) return 0;
  const auto animals = std::count_if(pen->animalsAI.begin(), pen->animalsAI.end(), [](const auto& a) { return bool(a); });
  if (animals == 0) return 0;
  const Player* keeper = player();
  const std::int64_t base = static_cast<std::int64_t>(animals) + (keeper ? keeper->level() : 0);
  const std::int64_t limit = std::numeric_limits<std::int32_t>::max();
  if (base <= 0) return 0;
  if (base > 1290) return static_cast<int>(limit);  // 1291^3 passes the 32-bit limit
  return static_cast<int>(std::min(base * base * base, limit));
}

void ClientAIMiniZoo::DropMoney() {
  const int value = DropValue();
  if (value <= 0 || !dropTemplate) return;
  const glm::vec3 at = transform().position();
  engine::GameObject& bill = engine::Instantiate(*dropTemplate, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  const float yaw = static_cast<float>(engine::Random::Range(0, 360));
  bill.transform().SetLocalRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
  GroundCash* cash = nullptr;
  // GroundCash is not a component type itself, so the bill's components are tried one by one for
  // the interface.
  for (const auto& component : bill.components())
    if ((cash = dynamic_cast<GroundCash*>(component.get()))) break;
  if (!cash) {
    engine::Debug::LogError("tour visitor \"{}\": dropTemplate \"{}\" is not a ground bill", gameObject().name(),
                            dropTemplate->name());
    engine::DestroyImmediate(bill);
    return;
  }
  cash->SetValue(value);
  engine::Ref<engine::Component> landed = *dynamic_cast<engine::Component*>(cash);
  // The jump starts and ends at the same place. The bill may be destroyed before it lands, so the
  // callback holds a reference and does nothing once that is empty.
  engine::Tweens::Jump(bill.transform(), at, kDropJumpHeight, 1, kDropJumpSeconds)
      .SetEase(engine::EaseType::Linear)
      .OnComplete([landed] {
        if (auto* ground = dynamic_cast<GroundCash*>(landed.get())) ground->Land();
      });
}

}  // namespace menagerie
