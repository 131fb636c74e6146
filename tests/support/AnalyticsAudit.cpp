/*
 * Replays a run's analytics log against the economy's rules and reports the first fault found. The
 * log is parsed whole before the walk, because a zone payment is judged by a price that only a
 * later purchase event names; a backward pass lines those prices up first. The forward walk then
 * hands each event to the handler for its name, which updates the running cash, level and open
 * payments or returns a fault. What can only be judged once the log is over is checked last.
 */
#include "support/AnalyticsAudit.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <map>
#include <vector>

namespace testing_support {
namespace {

using nlohmann::json;

// Holds the line as reported, counted from 1, while the lines stored during the walk count from 0.
struct Fault {
  std::size_t line;
  std::string what;
};

// A missing key and a value that is not a string both read as empty.
std::string Text(const json& event, const char* key) {
  const auto it = event.find(key);
  return it != event.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// On failure out keeps its value, so callers that ignore the result rely on the 0 they set
// beforehand. A number written as 5.0 is not an integer here.
bool Integer(const json& event, const char* key, std::int64_t& out) {
  const auto it = event.find(key);
  if (it == event.end() || !it->is_number_integer()) return false;
  out = it->get<std::int64_t>();
  return true;
}

/// The walk over the log, one event at a time; the first fault ends it.
class Audit {
public:
  // Only references to the events and bounds are kept, so both must outlive the audit.
  Audit(const std::vector<json>& events, const RunBounds& bounds)
      : events_(events), bounds_(bounds), cash_(bounds.startCash), level_(bounds.startLevel) {
    LineUpZonePrices();
  }

  std::optional<Fault> Run() {
    for (line_ = 0; line_ < events_.size(); ++line_) {
      const json& event = events_[line_];
      if (!event.is_object()) return Fail("not a JSON object");
      const std::string name = Text(event, "event");
      std::optional<Fault> fault;
      if (name == "resource") fault = Resource(event);
      else if (name == "zonePurchased") fault = ZonePurchased(event);
      else if (name == "upgradeBought") fault = UpgradeBought(event);
      else if (name == "keeperLevel") fault = KeeperLevel(event);
      // An event of any other name leaves the fault empty and passes unchecked.
      if (fault) return fault;
    }
    return End();
  }

private:
  struct Payment {
    std::size_t line;
    std::int64_t amount;
  };

  std::optional<Fault> Fail(std::string what) const { return Fault{line_ + 1, std::move(what)}; }

  // For each zone payment, the price named by the zone's next purchase, if it comes.
  void LineUpZonePrices() {
    std::map<std::string, std::int64_t> next;
    zonePrice_.assign(events_.size(), std::nullopt);
    // Walking backwards means next holds the nearest purchase still to come. With payments of 30
    // and 20, a purchase at 50 and then a payment of 10, the first two get the price 50 and the
    // last gets none, unless the zone is bought again. Entries that are not objects are left for
    // Run to report.
    for (std::size_t i = events_.size(); i-- > 0;) {
      const json& event = events_[i];
      if (!event.is_object()) continue;
      const std::string name = Text(event, "event");
      std::int64_t price = 0;
      if (name == "zonePurchased" && Integer(event, "price", price)) next[Text(event, "zone")] = price;
      if (name == "resource" && Text(event, "flow") == "sink" && Text(event, "itemType") == "zone")
        if (auto it = next.find(Text(event, "itemId")); it != next.end()) zonePrice_[i] = it->second;
    }
  }

  std::optional<Fault> Resource(const json& event) {
    const std::string flow = Text(event, "flow");
    std::int64_t amount = 0, after = 0;
    if (flow != "source" && flow != "sink")
      return Fail("a resource event whose flow is neither \"source\" nor \"sink\"");
    if (!Integer(event, "amount", amount) || amount <= 0) return Fail("a resource event without an amount above 0");
    if (!Integer(event, "cash", after)) return Fail("a resource event without the cash after it");
    // From a cash of 100, a sink of 30 must report 70. The running cash moves on only after both
    // checks below pass.
    const std::int64_t expected = flow == "source" ? cash_ + amount : cash_ - amount;
    if (after != expected)
      return Fail(fmt::format("a {} of {} from a cash of {} leaves {}, but the event says {}: a change of the "
                              "cash went unbooked",
                              flow, amount, cash_, expected, after));
    if (after < 0) return Fail(fmt::format("the cash went below zero, to {}", after));
    cash_ = after;
    return flow == "sink" ? Sink(event, amount) : std::nullopt;
  }

  std::optional<Fault> Sink(const json& event, std::int64_t amount) {
    const std::string type = Text(event, "itemType"), id = Text(event, "itemId");
    if (type == "zone") return ZonePayment(id, amount);
    if (type == "upgrade") {
      // A second payment while one is open means the earlier one never led to a purchase, so the
      // fault names the earlier line instead of the current one.
      if (auto open = openUpgrades_.find(id); open != openUpgrades_.end())
        return Fault{open->second.line + 1, fmt::format("a payment of {} for upgrade \"{}\" that was never bought",
                                                         open->second.amount, id)};
      openUpgrades_[id] = {line_, amount};
      return std::nullopt;
    }
    return Fail(fmt::format("a sink of {} for \"{}\" \"{}\", a kind of purchase with no price to check it against",
                            amount, type, id));
  }

  std::optional<Fault> ZonePayment(const std::string& zone, std::int64_t amount) {
    std::int64_t& paid = zonePaid_[zone];
    paid += amount;
    // The total since the last purchase may reach the price but not pass it: at a price of 50,
    // payments of 30 and 30 fail on the second, at 60. Without a price, no later purchase names
    // one; that is fine for a zone still being paid off, but a fault for one already bought.
    if (const std::optional<std::int64_t> price = zonePrice_[line_]) {
      if (paid > *price)
        return Fail(fmt::format("zone \"{}\" has been paid {}, more than the price of {} it is bought for", zone,
                                paid, *price));
    } else if (auto bought = zoneBought_.find(zone); bought != zoneBought_.end()) {
      return Fail(fmt::format("a payment of {} for zone \"{}\", bought already at line {}", amount, zone,
                              bought->second + 1));
    }
    return std::nullopt;
  }

  std::optional<Fault> ZonePurchased(const json& event) {
    const std::string zone = Text(event, "zone");
    // Starts the count afresh, so payments towards buying the same zone again are held to the next
    // price alone.
    zonePaid_[zone] = 0;
    zoneBought_[zone] = line_;
    lastPurchase_ = {zone, line_, event.value("pen", false) == true};
    return std::nullopt;
  }

  std::optional<Fault> UpgradeBought(const json& event) {
    const std::string upgrade = Text(event, "upgrade");
    std::int64_t paid = 0;
    Integer(event, "paid", paid);
    const auto open = openUpgrades_.find(upgrade);
    if (open == openUpgrades_.end()) {
      if (paid > 0) return Fail(fmt::format("upgrade \"{}\" bought for {} with no payment for it", upgrade, paid));
      return std::nullopt;
    }
    // Copied because erasing the entry invalidates the iterator, and the fault below still needs
    // the payment's line and amount.
    const Payment payment = open->second;
    openUpgrades_.erase(open);
    if (payment.amount > paid)
      return Fault{payment.line + 1, fmt::format("a payment of {} for upgrade \"{}\", which was bought for {}",
                                                 payment.amount, upgrade, paid)};
    return std::nullopt;
  }

  std::optional<Fault> KeeperLevel(const json& event) {
    const std::string zone = Text(event, "zone");
    std::int64_t reached = 0;
    Integer(event, "level", reached);
    // Other events may come between a purchase and its rise, but not another zone's purchase,
    // which would replace the remembered one. The reset at the end lets one purchase account for a
    // single rise.
    if (!lastPurchase_ || lastPurchase_->zone != zone)
      return Fail(fmt::format("the keeper's level rose to {} without the purchase of zone \"{}\" before it", reached,
                              zone));
    if (!lastPurchase_->pen)
      return Fail(fmt::format("the keeper's level rose to {} on zone \"{}\", which unlocks no pen", reached, zone));
    if (reached != level_ + 1)
      return Fail(fmt::format("the keeper's level went from {} to {} on one purchase", level_, reached));
    level_ = static_cast<int>(reached);
    lastPurchase_.reset();
    return std::nullopt;
  }

  std::optional<Fault> End() {
    // Makes Fail name the line after the last: 13 for a log of 12 events.
    line_ = events_.size();
    const Payment* unbought = nullptr;
    const std::string* unboughtName = nullptr;
    // The map is ordered by upgrade name, so the earliest unbought payment has to be searched for.
    for (const auto& [upgrade, payment] : openUpgrades_)
      if (!unbought || payment.line < unbought->line) {
        unbought = &payment;
        unboughtName = &upgrade;
      }
    if (unbought)
      return Fault{unbought->line + 1, fmt::format("a payment of {} for upgrade \"{}\" that was never bought",
                                                   unbought->amount, *unboughtName)};
    if (cash_ != bounds_.endCash)
      return Fail(fmt::format("the resource events leave a cash of {}, but the run ended with {}", cash_,
                              bounds_.endCash));
    if (level_ != bounds_.endLevel)
      return Fail(fmt::format("the logged rises leave the keeper at level {}, but the run ended at level {}", level_,
                              bounds_.endLevel));
    return std::nullopt;
  }

  struct Purchase {
    std::string zone;
    std::size_t line;
    bool pen;
  };

  const std::vector<json>& events_;
  const RunBounds& bounds_;
  std::size_t line_ = 0;
  std::int64_t cash_;
  int level_;
  std::vector<std::optional<std::int64_t>> zonePrice_;
  std::map<std::string, std::int64_t> zonePaid_;
  std::map<std::string, std::size_t> zoneBought_;
  std::map<std::string, Payment> openUpgrades_;
  std::optional<Purchase> lastPurchase_;
};

}  // namespace

std::optional<std::string> AuditAnalyticsLog(std::istream& log, const RunBounds& bounds) {
  std::vector<json> events;
  // Parsing without exceptions turns a malformed line into a discarded value, which Run reports as
  // not an object. Storing it anyway keeps the index in step with the line number.
  for (std::string line; std::getline(log, line);) events.push_back(json::parse(line, nullptr, false));
  const std::optional<Fault> fault = Audit(events, bounds).Run();
  if (!fault) return std::nullopt;
  return fmt::format("line {}: {}", fault->line, fault->what);
}

}  // namespace testing_support
