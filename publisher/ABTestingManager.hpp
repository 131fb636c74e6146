#pragma once
#include <map>
#include <string>
#include <string_view>

namespace menagerie {

struct PublisherConfig;

/// The player's A/B sample: drawn once per installation among the configured samples (with the
/// engine's Random) and kept in the preference store, so every later run sees the same one.
class ABTestingManager {
public:
  static constexpr const char* SAMPLE_KEY = "KL_AB_SAMPLE";

  /// `config` must outlive the manager.
  explicit ABTestingManager(const PublisherConfig& config) : config_(config) {}

  /// True when the player's sample is named `name`; the answer per name is kept for the run.
  bool IsPlayerSample(std::string_view name);
  /// The stored sample, drawn and stored first if there is none yet ("" with no samples configured).
  const std::string& sample();
  /// Puts the player into `name` for good (the command line's choice), forgetting cached answers.
  void SetSample(std::string_view name);

private:
  const PublisherConfig& config_;
  std::string sample_;
  bool loaded_ = false;
  std::map<std::string, bool, std::less<>> answers_;
};

}  // namespace menagerie
