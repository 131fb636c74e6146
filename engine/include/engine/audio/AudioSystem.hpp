#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AudioClip;
class OpenAlDevice;

enum class MusicState { Stopped, Playing, Paused };

/// A one-shot as it was asked for, after volume and pitch were brought into range.
struct OneShotRequest {
  std::string clip;
  float volume = 1.0f;
  float pitch = 1.0f;
};

/// Plays one-shot effects and one music loop through OpenAL, or stays silent.
///
/// Silent means no device plays anything: before Init, after Shutdown, headless, when no device
/// opens, or after the device is lost (unplugged, or an OpenAL error). Every call behaves the
/// same either way: requests are recorded (one-shot counts per clip name, the last one-shot, the
/// music and its state) so headless tests can check what the game asked to hear. Losing the
/// device logs one line and carries on silently.
///
/// Clips are uploaded to the device on first use and kept until Shutdown, so a clip given to
/// PlayOneShot or PlayMusic must live until then (the built-in clips live for the whole program).
/// Not thread-safe: use it from the game thread only.
class AudioSystem {
public:
  AudioSystem();
  /// Shuts the device down.
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// The game's audio system, alive until the end of the program.
  static AudioSystem& Instance();

  /// Opens the default output device unless `headless`. Returns true when a device will play;
  /// false (with one log line saying why) when the system stays silent. Starts from a clean slate:
  /// a device already open is shut down first, the music is stopped and the record cleared.
  bool Init(bool headless);
  /// Stops every sound and closes the device; the record is kept. Safe to call at any time.
  void Shutdown();
  bool initialized() const { return initialized_; }
  /// True when no device plays (see the class comment).
  bool silent() const { return device_ == nullptr; }

  /// Plays `clip` once over anything already playing. `volume` is clamped to 0..1 and `pitch`
  /// (a playback rate: 2 is an octave up) to 0.25..4; a value that is not a finite number, or a
  /// clip without samples, is refused with an error and plays nothing.
  void PlayOneShot(const AudioClip& clip, float volume = 1.0f, float pitch = 1.0f);
  /// Loops `clip` as the music, replacing any other. The music already playing (or paused) keeps
  /// its place and only takes the new volume; a paused one resumes.
  void PlayMusic(const AudioClip& clip, float volume = 1.0f);
  /// Changes the music's volume (0..1) without restarting it; remembered for the next PlayMusic.
  void SetMusicVolume(float volume);
  /// Pause keeps the music's place; Resume continues from it. Both do nothing without music.
  void PauseMusic();
  void ResumeMusic();
  void StopMusic();
  bool IsMusicPlaying() const { return musicState_ == MusicState::Playing; }
  MusicState musicState() const { return musicState_; }
  /// The music clip while playing or paused, else null.
  const AudioClip* music() const { return music_; }
  float musicVolume() const { return musicVolume_; }

  /// Scales every sound, 0..1.
  void SetMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }

  /// How many one-shots of the clip with this name were asked for since the record was cleared.
  int OneShotCount(std::string_view clipName) const;
  /// How many one-shots of any clip were asked for.
  int TotalOneShots() const { return totalOneShots_; }
  const std::optional<OneShotRequest>& lastOneShot() const { return lastOneShot_; }
  /// Forgets the one-shots asked for so far (the music state stays).
  void ClearRecord();

private:
  bool CheckDevice();
  void DropDevice(std::string_view why);
  static bool ValidVolume(float volume, std::string_view what);

  std::unique_ptr<OpenAlDevice> device_;
  bool initialized_ = false;
  float masterVolume_ = 1.0f;
  float musicVolume_ = 1.0f;
  MusicState musicState_ = MusicState::Stopped;
  const AudioClip* music_ = nullptr;
  std::map<std::string, int, std::less<>> oneShotCounts_;
  int totalOneShots_ = 0;
  std::optional<OneShotRequest> lastOneShot_;
};

}  // namespace engine
