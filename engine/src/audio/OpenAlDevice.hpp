#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class AudioClip;

/// The default OpenAL output with a pool of one-shot sources and one looping music source.
/// Every call reports failure instead of throwing; after a failure `error()` says what went wrong
/// and the owner is expected to drop the device.
class OpenAlDevice {
public:
  /// Null, with `error` saying why, when no device or context can be made.
  static std::unique_ptr<OpenAlDevice> Open(std::string& error);
  ~OpenAlDevice();
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  /// False once the device has been unplugged (where OpenAL can tell).
  bool Connected() const;
  const std::string& error() const { return error_; }

  /// Gains are 0..1, pitch a playback rate; the caller has checked them.
  bool PlayOneShot(const AudioClip& clip, float gain, float pitch);
  /// Starts `clip` from its beginning, looping.
  bool StartMusic(const AudioClip& clip, float gain);
  bool SetMusicGain(float gain);
  bool PauseMusic();
  bool ResumeMusic();
  bool StopMusic();
  bool SetMasterGain(float gain);

private:
  static constexpr int kOneShotSources = 16;

  OpenAlDevice(ALCdevice* device, ALCcontext* context);
  bool CreateSources();
  ALuint BufferFor(const AudioClip& clip);
  int PickOneShotSlot();
  bool Check(const char* what);

  ALCdevice* device_;
  ALCcontext* context_;
  bool canTellDisconnect_ = false;
  std::array<ALuint, kOneShotSources> sources_{};
  // When each pool source last started, to steal the oldest when all are busy.
  std::array<std::uint64_t, kOneShotSources> startedAt_{};
  std::uint64_t starts_ = 0;
  ALuint musicSource_ = 0;
  bool sourcesMade_ = false;
  std::unordered_map<const AudioClip*, ALuint> buffers_;
  std::string error_;
};

}  // namespace engine
