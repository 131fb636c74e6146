#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/RunStatistics.hpp"

namespace menagerie {

class Game;

/// What a change of the cash is, as the analytics log books it: cash coming in (a source: a
/// sale, a tour, ground cash, a rewarded payout) or going out (a sink: a zone, an upgrade).
struct CashChange {
  enum class Flow { Source, Sink };
  Flow flow = Flow::Source;
  /// Currency units, above 0.
  std::int64_t amount = 0;
  /// What kind of thing the cash moved for ("sale", "zone", "upgrade", ...), and which one.
  std::string itemType;
  std::string itemId;
  /// The run counter that this change adds its amount to, if any (cash taken off piles and the
  /// ground counts as collected).
  std::optional<RunCounter> counter;
};

/// Whether the player can pay a price, and how much is missing when not.
struct CashQuote {
  bool affordable = false;
  std::int64_t shortfall = 0;
};

/// The one path every earning and spending takes. A quote only reads; an execution moves the cash
/// through the game controller's Currency (stored at once, the HUD counter follows), counts the
/// run's statistics and writes a resource event to the analytics log with the cash after the
/// change, so a run's economy can be audited from the log alone:
/// `{"event":"resource","flow":"source"|"sink","amount","itemType","itemId","cash"}`.
class Wallet {
public:
  /// Can `cash` pay `price`? A price of 0 or less is always affordable.
  static CashQuote Quote(int cash, std::int64_t price);
  static CashQuote Quote(const Game& game, std::int64_t price);

  /// Carries out `change` on `game`'s cash and returns the amount that moved: a source stops at
  /// the 32-bit limit (the rest is not booked), a sink the cash cannot pay moves nothing. An
  /// amount of 0 or less moves nothing and books nothing.
  static std::int64_t Execute(Game& game, const CashChange& change);

  /// The analytics event name of every change.
  static constexpr const char* EVENT_NAME = "resource";
};

}  // namespace menagerie
