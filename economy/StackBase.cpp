/*
 * Holds a pile of items in a grid of slots, flies them into place and trades them one at a time
 * with the keeper's stack. Start builds the slots; AddObjectToStack lists an item, hangs it under
 * rootStack and starts a flight that ends in CompleteMoveResource. An item's index in stackObjects
 * picks its slot in placementPos, so after a removal ReplaceStack sends shifted items to their new
 * slots. Entering the trigger starts a coroutine that moves items until triggerPlayer is cleared.
 */
#include "economy/StackBase.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "economy/DropResource.hpp"
#include "economy/StackPlayer.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "player/Player.hpp"
#include "publisher/KLManager.hpp"
#include "publisher/SoundManager.hpp"

namespace menagerie {

namespace {
constexpr char kRootName[] = "ContainerDrop";
constexpr float kBounceScale = 1.15f;
constexpr float kBounceSeconds = 0.25f;
constexpr float kBlinkSeconds = 0.25f;
constexpr float kTradeSeconds = 0.01f;
constexpr float kPopRange = 5.0f;
// A pile bigger than this is an authoring slip, not a design: it would cost memory for nothing.
constexpr int kMaxSlots = 10000;
const glm::vec4 kWhite{1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

engine::GameObject* FindDescendant(const engine::Transform& from, std::string_view name) {
  for (std::size_t i = 0; i < from.childCount(); ++i) {
    engine::Transform& child = from.GetChild(i);
    if (child.gameObject().name() == name) return &child.gameObject();
    if (engine::GameObject* deeper = FindDescendant(child, name)) return deeper;
  }
  return nullptr;
}
}  // namespace

void StackBase::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("typeStack", &StackBase::typeStack)("maxCapacity", &StackBase::maxCapacity)("canReceiveFrom", &StackBase::canReceiveFrom)(
      "stackSize", &StackBase::stackSize)("spaceStack", &StackBase::spaceStack)(
      "speedMoveDropResources", &StackBase::speedMoveDropResources)("container", &StackBase::container)(
      "resourcesCanOut", &StackBase::resourcesCanOut)("showUIStack", &StackBase::showUIStack)(
      "uiStackRect", &StackBase::uiStackRect)("textCurrentStack", &StackBase::textCurrentStack)(
      "textMaxSize", &StackBase::textMaxSize)("textSlash", &StackBase::textSlash)("nameOwner", &StackBase::nameOwner);
}

// The slots come first because building them can change maxCapacity, which the label then shows.
void StackBase::Start() {
  GeneratePlacementPos();
  if (uiStackRect) uiStackRect->gameObject().SetActive(showUIStack);
  UpdateTextMaxSize();
}

void StackBase::Update() {
  if (showUIStack && textCurrentStack) textCurrentStack->text = std::to_string(count());
}

// Slot positions are local to this root, so it gets a neutral local pose under the container, or
// under the stack itself when there is none.
void StackBase::ClearContainer() {
  if (engine::GameObject* old = FindDescendant(transform(), kRootName)) engine::DestroyImmediate(*old);
  engine::GameObject& root = engine::GameObject::Create(kRootName);
  root.transform().SetParent(container ? &container->transform() : &transform(), false);
  root.transform().SetLocalPosition(glm::vec3(0.0f));
  root.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  root.transform().SetLocalScale(glm::vec3(1.0f));
  rootStack = root;
}

void StackBase::GeneratePlacementPos() {
  ClearContainer();
  placementPos.clear();
  // A size of at least 1 by 1 keeps perLayer from being 0, which the remainder below divides by.
  if (stackSize.x < 1.0f || stackSize.y < 1.0f) {
    engine::Debug::LogError("stack \"{}\": stackSize ({}, {}) must be at least 1 by 1; using 1 by 1",
                            gameObject().name(), stackSize.x, stackSize.y);
    stackSize = glm::max(stackSize, glm::vec2(1.0f));
  }
  if (maxCapacity > kMaxSlots) {
    engine::Debug::LogError("stack \"{}\": maxCapacity {} is above {}; using {}", gameObject().name(), maxCapacity,
                            kMaxSlots, kMaxSlots);
    maxCapacity = kMaxSlots;
  }
  const float nx = stackSize.x;
  const float nz = stackSize.y;
  const int perLayer = static_cast<int>(nx) * static_cast<int>(nz);
  // Rounded up by the rest of a division by a layer, as the pile has always been sized.
  const int total = std::max(0, maxCapacity) + std::max(0, maxCapacity) % perLayer;
  // Slots run along z first, then x, then the next layer up. With a 2 by 3 layer and a capacity of
  // 10, total is 10 + 4 = 14; 14 / 6 is above 0, 1 and 2, so three layers give 18 slots.
  for (int layer = 0; static_cast<float>(total) / (nx * nz) > static_cast<float>(layer); ++layer)
    for (float x = 0.0f; x < nx; x += 1.0f)
      for (float z = 0.0f; z < nz; z += 1.0f)
        placementPos.emplace_back(x * spaceStack.x, static_cast<float>(layer) * spaceStack.y, z * spaceStack.z);
  // Capacity becomes the slot count, so each index below it has a place. A capacity of 0 or less
  // ends as 0 slots, and CheckFull then reports full even when empty.
  maxCapacity = static_cast<int>(placementPos.size());
}

// Destroyed items leave empty references in the list until a later erase, so the list's size may
// exceed this count.
int StackBase::count() const {
  return static_cast<int>(std::count_if(stackObjects.begin(), stackObjects.end(), [](const auto& d) { return bool(d); }));
}

// A full stack, a foreign type or a missing root ends the call silently; callers find out from the
// item's parent or from stackObjects.
void StackBase::AddObjectToStack(DropResource& drop) {
  if (CheckFull()) return;
  if (drop.typeResource != typeStack && typeStack != ResourceType::All) return;
  if (!rootStack) return;
  if (drop.ownerBy == Owner::None)
    if (engine::SphereCollider* sphere = drop.sphereCollider()) sphere->SetEnabled(false);
  stackObjects.emplace_back(drop);
  AddValueToDictionary(drop.typeResource);
  drop.isStacked = false;
  drop.IsAttracted = true;
  drop.transform().SetParent(&rootStack->transform(), true);
  FlyToSlot(drop, glm::radians(transform().eulerAngles()));
}

void StackBase::FlyToSlot(DropResource& drop, glm::vec3 visualDegrees) {
  // A flight or bounce still running would compete with the new tweens for the same transform.
  engine::Tweens::Kill(drop.transform());
  if (drop.visual) engine::Tweens::Kill(drop.visual->transform());
  // Searching from the back, the last of 3 items has distance 0 and index 2. An unlisted item has
  // distance 3, the unsigned subtraction wraps to a huge value, and the bounds check below sends
  // it to the local origin.
  const std::size_t index = stackObjects.size() - 1 -
                            static_cast<std::size_t>(std::distance(
                                stackObjects.rbegin(), std::find_if(stackObjects.rbegin(), stackObjects.rend(),
                                                                    [&](const auto& d) { return d.get() == &drop; })));
  drop.targetPosition = index < placementPos.size() ? placementPos[index] : glm::vec3(0.0f);
  engine::Tweens::MoveLocal(drop.transform(), drop.targetPosition, speedMoveDropResources);
  engine::Ref<StackBase> self = *this;
  engine::Ref<DropResource> item = drop;
  // Move and rotation last equally long, so the end of the rotation serves as the landing. Stack
  // and item are held as Refs, since either may be gone by then.
  engine::Tweens::Rotate(drop.transform(), rootStack->transform().rotation(), speedMoveDropResources).OnComplete([self, item] {
    if (self && item) self->CompleteMoveResource(*item);
  });
  if (drop.visual) {
    // A slight tilt while it flies, levelled again on landing.
    engine::Transform& visual = drop.visual->transform();
    engine::Tweens::To(
        visual, [&visual] { return visual.localEulerAngles(); },
        [&visual](glm::vec3 degrees) { visual.SetLocalEulerAngles(degrees); }, visualDegrees, speedMoveDropResources);
  }
}

void StackBase::CompleteMoveResource(DropResource& drop) {
  drop.transform().SetLocalPosition(drop.targetPosition);
  drop.ownerBy = nameOwner;
  drop.isStacked = true;
  drop.IsAttracted = false;
  drop.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (drop.visual) {
    engine::Transform& visual = drop.visual->transform();
    visual.SetLocalPosition(glm::vec3(0.0f));
    visual.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    visual.SetLocalScale(glm::vec3(1.0f));
  }
  engine::Ref<engine::Transform> bounced = drop.transform();
  // Two yoyo loops swell the item to 1.15 and back, 0.25 seconds each way; the callback then sets
  // the exact scale.
  engine::Tweens::Scale(drop.transform(), glm::vec3(kBounceScale), kBounceSeconds)
      .SetLoops(2, engine::LoopType::Yoyo)
      .OnComplete([bounced] {
        if (bounced) bounced->SetLocalScale(glm::vec3(1.0f));
      });
  if (drop.trail) drop.trail->SetActive(false);
}

// Acts on stacks of type All alone. Empty references go first so that the indexes close up; an
// item whose target already matches its slot keeps its current flight.
void StackBase::ReplaceStack() {
  if (typeStack != ResourceType::All) return;
  std::erase_if(stackObjects, [](const auto& d) { return !d; });
  for (std::size_t i = 0; i < stackObjects.size() && i < placementPos.size(); ++i) {
    DropResource& drop = *stackObjects[i];
    if (drop.targetPosition == placementPos[i]) continue;
    const engine::Transform* parent = transform().parent();
    FlyToSlot(drop, glm::radians(parent ? parent->eulerAngles() : glm::vec3(0.0f)));
  }
}

DropResource* StackBase::GetLastObjectOf(const StackBase& stackGive, ResourceType resourceType) {
  for (auto it = stackGive.stackObjects.rbegin(); it != stackGive.stackObjects.rend(); ++it)
    if (*it && (resourceType == ResourceType::All || (*it)->typeResource == resourceType)) return it->get();
  return nullptr;
}

// Unlists the item without destroying it and sweeps out dead references too. The type counter
// drops on each call, so call it once for a listed item.
void StackBase::Delist(const DropResource& drop) {
  RemoveValueToDictionary(drop.typeResource);
  std::erase_if(stackObjects, [&](const auto& d) { return !d || d.get() == &drop; });
  stackObjects.shrink_to_fit();
}

void StackBase::PopNearKeeper(const StackBase& near) const {
  const Player* keeper = player();
  KLManager* publisher = klManager();
  if (!keeper || !publisher) return;
  if (glm::distance(keeper->transform().position(), near.transform().position()) >= kPopRange) return;
  publisher->soundManager().PlayEffect("Pop4", 1.0f, engine::Random::Range(0.8f, 1.2f), "", 0.03f);
}

// The action runs while the item is still listed, so count() there includes it. ReplaceStack must
// follow the delisting, as it compares slots with the shortened list.
void StackBase::RemoveLastItemInStack(const std::function<void()>& action) {
  if (DropResource* top = stackObjects.empty() ? nullptr : GetLastObjectOf(*this, typeStack)) {
    PopNearKeeper(*this);
    if (action) action();
    Delist(*top);
    ReplaceStack();
    engine::Destroy(top->gameObject());
  }
  CheckFull();
}

bool StackBase::CheckFull() {
  SetIsFull(count() >= maxCapacity);
  return _isFull;
}

// Returning early when nothing changed keeps the blink from being restarted at each check.
void StackBase::SetIsFull(bool full) {
  if (full == _isFull) return;
  _isFull = full;
  OnFullStack();
}

void StackBase::OnFullStack() {
  if (showUIStack) ShowFullStack(_isFull);
}

void StackBase::ShowFullStack(bool full) {
  for (const engine::Ref<engine::Text>& label : {textCurrentStack, textMaxSize, textSlash}) {
    engine::Text* text = label.get();
    if (!text) continue;
    // The endless blink must stop before white is written, or it would colour the text again.
    engine::Tweens::Kill(*text);
    if (!full) {
      text->color = kWhite;
      continue;
    }
    engine::Tweens::Color(
        *text, [text] { return text->color; }, [text](glm::vec4 c) { text->color = c; }, kRed, kBlinkSeconds)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
}

void StackBase::UpdateTextMaxSize() {
  if (showUIStack && textMaxSize) textMaxSize->text = std::to_string(maxCapacity);
}

StackBase* StackBase::KeeperStack(engine::Collider& other) {
  if (!other.CompareTag("Player")) return nullptr;
  return other.gameObject().GetComponentInParent<StackPlayer>();
}

// The keeper's own stack ignores its own collider. A stack with resourcesCanOut gives to the
// keeper; another takes if canReceiveFrom lists Player and the keeper carries something on entry,
// so arriving with empty hands starts no transfer.
void StackBase::OnTriggerEnter(engine::Collider& other) {
  StackBase* keeper = KeeperStack(other);
  if (!keeper || keeper == this) return;
  const bool takesFromKeeper = std::find(canReceiveFrom.begin(), canReceiveFrom.end(), Owner::Player) != canReceiveFrom.end();
  StackBase* receive = nullptr;
  StackBase* give = nullptr;
  if (takesFromKeeper && keeper->count() > 0 && !resourcesCanOut) {
    receive = this;
    give = keeper;
  } else if (resourcesCanOut) {
    receive = keeper;
    give = this;
  } else {
    return;
  }
  triggerPlayer = true;
  StartCoroutine(TransferWithPlayer(*receive, *give));
}

void StackBase::OnTriggerExit(engine::Collider& other) {
  StackBase* keeper = KeeperStack(other);
  if (keeper && keeper != this) triggerPlayer = false;
}

// Keeps running when the giver is empty or the receiver full, so trading resumes once that
// changes. Leaving the trigger or losing either stack ends it, which is why both are checked after
// each pause.
engine::Routine StackBase::TransferWithPlayer(engine::Ref<StackBase> stackReceive, engine::Ref<StackBase> stackGive) {
  if (!triggerPlayer) co_return;
  co_await engine::WaitForSecondsRealtime(kTradeSeconds);
  while (true) {
    if (!stackReceive || !stackGive) co_return;
    TransferLastStackItemToOtherStack(*stackReceive, *stackGive);
    if (!triggerPlayer) co_return;
    co_await engine::WaitForSecondsRealtime(kTradeSeconds);
  }
}

void StackBase::TransferLastStackItemToOtherStack(StackBase& stackReceive, StackBase& stackGive) {
  const int given = stackGive.count();
  if (given > 0 && !stackReceive.isFull()) {
    // The filter is the type of the stack running the transfer, not that of the giver.
    if (DropResource* item = GetLastObjectOf(stackGive, typeStack)) {
      PopNearKeeper(stackGive);
      // Big piles unload faster: 10 / n seconds a flight, between 0.1 and 0.6.
      stackReceive.speedMoveDropResources = std::clamp(0.1f / static_cast<float>(given) * 100.0f, 0.1f, 0.6f);
      // The flight time just set is 0.5 seconds for 20 items; 5 items would give 2, cut to 0.6,
      // and 200 would give 0.05, raised to 0.1. Adding comes before delisting, so a refusal needs
      // no undo.
      stackReceive.AddObjectToStack(*item);
      // A stack that refused the item leaves it where it was, still the giver's.
      const bool taken = std::any_of(stackReceive.stackObjects.begin(), stackReceive.stackObjects.end(),
                                     [&](const auto& d) { return d.get() == item; });
      if (taken) {
        stackGive.Delist(*item);
        stackReceive.ReplaceStack();
        stackGive.ReplaceStack();
      }
    }
  }
  stackReceive.CheckFull();
  stackGive.CheckFull();
}

void StackBase::AddValueToDictionary(ResourceType rt) { ++nbResourcesByType[rt]; }

void StackBase::RemoveValueToDictionary(ResourceType rt) {
  // Using find avoids creating an entry for a type that was not added, and the counter stops at 0.
  auto it = nbResourcesByType.find(rt);
  if (it != nbResourcesByType.end() && it->second > 0) --it->second;
}

}  // namespace menagerie
