#pragma once
#include <map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/KLBehaviour.hpp"
#include "economy/ResourceType.hpp"
#include "engine/time/Routine.hpp"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace menagerie {

class DropResource;

/// A pile of items on a grid of slots: layers from the bottom, within a layer columns along the
/// slot root's X and rows along its Z. Items fly into the next free slot and bounce as they land;
/// the pile counts them per type, knows when it is full and can show its count and capacity,
/// blinking red while full. While the keeper stands in its trigger volume it trades items with
/// the keeper's own stack, one per frame.
class StackBase : public KLBehaviour {
public:
  ResourceType typeStack = ResourceType::None;
  /// Asked for in the scene; at start the number of slots generated.
  int maxCapacity = 100;
  /// Owners whose stacks may unload into this one.
  std::vector<Owner> canReceiveFrom;
  /// Columns (x) and rows (y) of a layer; whole numbers of at least 1.
  glm::vec2 stackSize{1.0f, 1.0f};
  /// Distance between columns (x), layers (y) and rows (z).
  glm::vec3 spaceStack{0.5f, 0.1f, 0.5f};
  /// Seconds an item flies into its slot; every transfer into the stack sets it.
  float speedMoveDropResources = 1.0f;
  engine::Ref<engine::GameObject> container;
  /// The keeper's stack may take items from this one.
  bool resourcesCanOut = false;
  bool showUIStack = false;
  engine::Ref<engine::RectTransform> uiStackRect;
  engine::Ref<engine::Text> textCurrentStack;
  engine::Ref<engine::Text> textMaxSize;
  engine::Ref<engine::Text> textSlash;

  std::vector<engine::Ref<DropResource>> stackObjects;
  engine::Ref<engine::GameObject> rootStack;
  std::vector<glm::vec3> placementPos;
  bool triggerPlayer = false;
  std::map<ResourceType, int> nbResourcesByType;
  Owner nameOwner = Owner::None;

  static void Fields(engine::FieldList& f);

  bool isFull() const { return _isFull; }
  void SetIsFull(bool full);
  /// Builds a fresh slot root and the slots for maxCapacity, which becomes the slot count.
  void GeneratePlacementPos();
  void ClearContainer();
  /// Takes an item into the next slot; a full stack or an item of another type leaves it as it is.
  virtual void AddObjectToStack(DropResource& drop);
  void CompleteMoveResource(DropResource& drop);
  /// Moves items whose slot changed to their new slot (only a stack of any type needs it).
  void ReplaceStack();
  /// Destroys the top item of the stack's type; `action` runs first.
  void RemoveLastItemInStack(const std::function<void()>& action = {});
  static DropResource* GetLastObjectOf(const StackBase& stackGive, ResourceType resourceType);
  bool CheckFull();
  virtual void OnFullStack();
  virtual void ShowFullStack(bool full);
  void UpdateTextMaxSize();
  virtual engine::Routine TransferWithPlayer(engine::Ref<StackBase> stackReceive, engine::Ref<StackBase> stackGive);
  void TransferLastStackItemToOtherStack(StackBase& stackReceive, StackBase& stackGive);
  void AddValueToDictionary(ResourceType rt);
  void RemoveValueToDictionary(ResourceType rt);
  /// Items listed, those destroyed since excluded.
  int count() const;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

protected:
  /// The keeper's stack, when `other` is the keeper's volume (tag "Player" with a StackPlayer on
  /// it or above it).
  static StackBase* KeeperStack(engine::Collider& other);
  /// Plays "Pop4" when the keeper is within 5 units of `near`.
  void PopNearKeeper(const StackBase& near) const;
  /// Removes `drop` from the list and the counts.
  void Delist(const DropResource& drop);

private:
  void FlyToSlot(DropResource& drop, glm::vec3 visualDegrees);
  bool _isFull = false;
};

}  // namespace menagerie
