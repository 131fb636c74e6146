#pragma once

namespace menagerie {

/// The hub's rules for its row of plots: which keeper level opens plot k, which scene it leads
/// to, and how the selection wraps round the row.
struct HubPlots {
  /// Keeper levels between two plots; players of the A/B sample with fewer pens per zone need
  /// half as many.
  static constexpr int LEVELS_PER_PLOT = 6;
  static constexpr int LEVELS_PER_PLOT_AB = 3;
  /// The A/B sample's map scenes come after the default ones in the catalogue.
  static constexpr int AB_SCENE_OFFSET = 3;

  static constexpr int Threshold(int plot, bool abSample) {
    return plot * (abSample ? LEVELS_PER_PLOT_AB : LEVELS_PER_PLOT);
  }
  static constexpr bool IsLocked(int plot, int level, bool abSample) { return level < Threshold(plot, abSample); }
  static constexpr int SceneIndex(int plot, bool abSample) { return abSample ? plot + AB_SCENE_OFFSET : plot; }
  /// The plot after `plot` in a row of `count`, the first after the last; and the one before.
  static constexpr int Next(int plot, int count) { return count <= 0 || plot + 1 >= count ? 0 : plot + 1; }
  static constexpr int Previous(int plot, int count) { return count <= 0 ? 0 : plot - 1 < 0 ? count - 1 : plot - 1; }
  /// A stored plot that no longer names one of `count` plots starts the hub on plot 0.
  static constexpr int Valid(int plot, int count) { return plot >= 0 && plot < count ? plot : 0; }
};

}  // namespace menagerie
