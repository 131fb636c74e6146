#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A sound held in memory as 16-bit mono PCM, ready to be played by the AudioSystem.
class AudioClip {
public:
  /// `sampleRate` is in samples per second.
  AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  const std::vector<std::int16_t>& samples() const { return samples_; }
  /// Length in seconds (0 for a clip without samples or with a rate that is not positive).
  float duration() const;

  /// One of the game's clips, all synthesised together on the first call: "PopLow", "PopHigh",
  /// "Pop3", "Pop4", "Click", "CashRegister", "WinJingle", "LoseSting", "Swish", "Fanfare",
  /// "EngineRev", "Horn", "Sparkle" (effects that start and end in silence) and "Music" (a loop
  /// that joins its end to its start without a click). Null for any other name.
  /// The clips live until the end of the program; the same name always gives the same samples.
  static const AudioClip* Find(std::string_view name);
  /// Every built-in clip, in the order above.
  static std::span<const AudioClip> BuiltIn();

private:
  std::string name_;
  int sampleRate_;
  std::vector<std::int16_t> samples_;
};

}  // namespace engine
