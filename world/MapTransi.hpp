#pragma once
#include <vector>

#include "core/KLBehaviour.hpp"

namespace engine {
class Text;
}  // namespace engine

namespace menagerie {

class PlayerTransi;

/// The hub between the zoo's maps: a row of plots, one per map, each named by its object's name
/// and opened by the keeper's level. The figure stands on the plot chosen last; the left and
/// right buttons step it along the row, the go button travels to the chosen map.
class MapTransi final : public KLBehaviour {
public:
  engine::Ref<PlayerTransi> playerTransi;
  /// The plots; each has a direct child "_positionPlayer" where the figure stands.
  std::vector<engine::Ref<engine::GameObject>> plotTab;
  engine::Ref<engine::Text> tTitle;
  /// Shown while the selected plot is locked, from the hub's first frame on.
  engine::Ref<engine::GameObject> gLock;
  int iterationMap = 0;
  /// The plots of the A/B sample, in child order, and the group of the default ones.
  engine::Ref<engine::GameObject> mapAB;
  engine::Ref<engine::GameObject> mapNoAB;

  static constexpr float kJumpDelay = 0.75f;
  static constexpr float kJumpSeconds = 1.0f;
  static constexpr float kJumpHeight = 1.0f;
  static constexpr const char* STAND_POINT = "_positionPlayer";

  static void Fields(engine::FieldList& f);
  static void Methods(engine::MethodList& m);

  void SwitchRight();
  void SwitchLeft();
  /// After the interstitial: travels to the selected map when it is open, and in any case makes
  /// it the plot the next visit starts on.
  void Go();
  /// Shows the selected plot: lock and title at once, the figure's jump after a short delay.
  void JumpToMap();
  int GetIterationMap() const;
  bool IsSelectedLocked() const;

  void Awake() override;
  void Start() override;

private:
  /// The selected plot's title, and its lock while the keeper's level has not opened it.
  void ShowSelectedPlot();
  bool abSample() const;
  /// Where the figure stands on plot `plot`, or null (logged) when the plot has no stand point.
  engine::Transform* StandPoint(int plot) const;
  void Travel();
};

}  // namespace menagerie
