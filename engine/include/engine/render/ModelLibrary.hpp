#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MeshData.hpp"

namespace engine {

/// One rigid piece of a model. Its vertices are already in model space (metres, feet at y = 0,
/// front towards +Z), so at rest every part draws with the identity matrix; animation turns a part
/// about its pivot and carries its children along.
struct ModelPart {
  std::string name;
  /// Name of the parent part, "" for a part hanging off the model root.
  std::string parent;
  /// Index of the parent in Model::parts, always lower than this part's own index; -1 for root.
  int parentIndex = -1;
  /// Model-space point the part turns about (a hip, a shoulder, a wheel axle, a hinge).
  glm::vec3 pivot{0.0f};
  MeshData mesh;
  /// Parts that are shown or hidden together share a group name (the keeper's "skis", "skates"
  /// and "boots", one piece per foot so each follows its leg); "" for parts always drawn.
  std::string group;
  /// Optional gear starts hidden; the game shows its group when it applies.
  bool hiddenByDefault = false;
  /// The part is coloured white or light grey and meant to be multiplied by the instance tint
  /// (a visitor's shirt and hair, the markers); other parts draw in their own colours.
  bool tinted = false;
};

/// How a model moves; picks the procedural motion for each clip.
enum class Rig {
  Static,     ///< props and markers: only Jump and Spin move them, as a whole
  Biped,      ///< people: legs and arms swing
  Quadruped,  ///< four legs in a trot, tail wags
  Bird,       ///< two legs, head bobs with the step
  Waddle,     ///< short steps with the body rocking side to side
  Vehicle,    ///< wheels roll, the body rides the suspension
};

/// A named set of parts, built once by the library and never changed afterwards.
struct Model {
  std::string name;
  Rig rig = Rig::Static;
  std::vector<ModelPart> parts;
  /// Model-space box around every part at rest, hidden gear included.
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
  /// Full gait cycles per second at walking pace; running plays faster. Longer legs step slower.
  float strideHz = 1.0f;

  /// Index of the part with this name, -1 when there is none.
  int FindPart(std::string_view partName) const;
  std::size_t TriangleCount() const;
};

/// Procedural clips; Sit, Spin, Wave and Happy are mostly for the pet but play on any model.
enum class Clip { Idle, Walk, Run, Jump, Sit, Spin, Wave, Happy };

/// A part's animated offset from rest: a turn about its pivot, then a shift, both in the parent's
/// frame.
struct PartPose {
  glm::vec3 translation{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// The game's procedural low-poly models. Every model stands on y = 0, faces +Z and is measured in
/// metres. Models are built on first use and live for the rest of the program; pointers and spans
/// handed out stay valid. Use from the main thread only.
///
/// Names (Rig in brackets):
/// - people: Keeper, Visitor [Biped], Pet [Quadruped]. The keeper's winter gear is hidden by
///   default in groups "skis", "skates" and "boots"; the visitor's "shirt" and "hair" are tinted.
/// - gear [Static]: Skis, IceSkates, Boots, each a pair side by side, drawn as the keeper wears it.
/// - animals [Quadruped unless noted]: Wolf, Fox, ArcticFox, Lion, Tiger, WhiteTiger, BlackPanther,
///   Deer, Reindeer, Elk, Zebra, Giraffe, Bear, PolarBear, Elephant, Rhino, RedPanda, Sloth, Otter,
///   Seal, Walrus, Flamingo [Bird], Peacock [Bird], Penguin [Waddle]; rare collection animals
///   GoldenDeer, GoldenGazelle, CrystalFox, GoldenTiger, SnowLeopard, RainbowFlamingo [Bird].
/// - vehicles [Vehicle]: Jeep, SuperJeep.
/// - buildings and props [Static]: PenFence (a 2 m segment along X), PenGate, Door, Sign,
///   ArrowSign (points along +X), PathTile (1 m), SellerDesk, UpgradeDesk, Banknote, BankPile.
/// - nature [Static]: Tree, PineTree, SnowyPine, AcaciaTree, Bush, FlowerBush, Rock, Boulders, and
///   1 m ground tiles GrassGround, AutumnGround, SandGround, SnowGround, IceGround.
/// - markers [Static, every part tinted]: CatchZoneRing and LoadingRing (1 m radius),
///   PaymentZonePlate (1 m square), ArrowMarker and PinMarker (tip at the pivot).
///
/// Parts that move are found by name: "body", "head", "neck", "tail", "trunk", "leg_fl/fr/rl/rr"
/// (four legs) or "leg_l/r" and "arm_l/r" (two), "ear_l/r", "wing_l/r", "wheel_fl/fr/rl/rr"; the
/// gate and door swing their "leaf" about its hinge, and LoadingRing has "tick_0".."tick_11".
class ModelLibrary {
public:
  /// The model with this exact name, or nullptr for a name the library does not know.
  static const Model* Find(std::string_view name);
  /// Every model name, in a fixed order.
  static std::span<const std::string> Names();

  /// Each part's offset from rest for `clip` at `timeSeconds` into it. Clips loop and depend only
  /// on their arguments, so the same time gives the same pose. `out` is resized to the part count.
  static void LocalPose(const Model& model, Clip clip, float timeSeconds,
                        std::vector<PartPose>& out);
  /// Turns per-part offsets (one per part, e.g. two clips blended) into one model-space matrix per
  /// part, children following their parents. A wrong-sized `local` logs an error and gives the rest
  /// pose.
  static void Compose(const Model& model, std::span<const PartPose> local,
                      std::vector<glm::mat4>& outPartMatrices);
  /// LocalPose followed by Compose.
  static void Pose(const Model& model, Clip clip, float timeSeconds,
                   std::vector<glm::mat4>& outPartMatrices);
  /// Per part, `weight` (0 to 1, clamped) of the way from `from` to `to`: shifts mixed linearly,
  /// turns along the shorter arc. Poses of unequal length log an error and give `to`.
  static void Blend(std::span<const PartPose> from, std::span<const PartPose> to, float weight,
                    std::vector<PartPose>& out);
  /// The cross-fade of two clips, each at its own time, `weight` of the way to `to`, composed.
  static void PoseBlend(const Model& model, Clip from, float fromSeconds, Clip to, float toSeconds,
                        float weight, std::vector<glm::mat4>& outPartMatrices);
};

}  // namespace engine
