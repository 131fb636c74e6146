/*
 * Changes cash in a fixed order: limit the amount, store the new balance, then count and log what
 * really moved. Both kinds of change leave early when nothing can move, so neither statistics nor
 * analytics see them.
 */
#include "core/Wallet.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

#include "core/Game.hpp"
#include "publisher/KLManager.hpp"

namespace menagerie {

CashQuote Wallet::Quote(int cash, std::int64_t price) {
  // Widened to 64 bits before subtracting: cash 100 against price 125 gives a shortfall of 25.
  const std::int64_t missing = price - static_cast<std::int64_t>(cash);
  return missing > 0 ? CashQuote{false, missing} : CashQuote{true, 0};
}

CashQuote Wallet::Quote(const Game& game, std::int64_t price) { return Quote(game.Currency(), price); }

std::int64_t Wallet::Execute(Game& game, const CashChange& change) {
  if (change.amount <= 0) return 0;
  const std::int64_t cash = game.Currency();
  std::int64_t moved = change.amount;
  if (change.flow == CashChange::Flow::Source) {
    // Only the room below the limit is credited: with 2147483600 in cash, a source of 100 moves
    // 47.
    moved = std::min(moved, std::int64_t{std::numeric_limits<int>::max()} - cash);
  } else if (!Quote(static_cast<int>(cash), moved).affordable) {
    return 0;
  }
  if (moved <= 0) return 0;
  const std::int64_t after = change.flow == CashChange::Flow::Source ? cash + moved : cash - moved;
  game.SetCurrency(static_cast<int>(after));
  if (change.counter) RunStatistics::Add(*change.counter, moved);
  if (KLManager* publisher = game.klManager()) {
    publisher->analyticsManager().LogEvent(
        EVENT_NAME, {{"flow", change.flow == CashChange::Flow::Source ? "source" : "sink"},
                     {"amount", moved},
                     {"itemType", change.itemType},
                     {"itemId", change.itemId},
                     {"cash", after}});
  }
  return moved;
}

}  // namespace menagerie
