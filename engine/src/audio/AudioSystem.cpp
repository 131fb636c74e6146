/*
 * Keeps the sound state the game has asked for and plays it through an OpenAL device when there is
 * one. A request is validated, clamped and recorded first, and only then passed to the device, so
 * counts and music state come out the same in a headless run. When a device call fails or the
 * output is unplugged, the device is dropped and requests go on being recorded in silence until
 * Init opens another.
 */
#include "engine/audio/AudioSystem.hpp"

#include "audio/OpenAlDevice.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Debug.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Two octaves either way: a quarter of the normal rate up to four times it.
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;

}  // namespace

AudioSystem::AudioSystem() = default;
AudioSystem::~AudioSystem() { Shutdown(); }

AudioSystem& AudioSystem::Instance() {
  static AudioSystem instance;
  return instance;
}

// Can be called again: it shuts down the old device and clears the record first. Returns true only
// when a device is ready. The master volume outlives Shutdown, so it is applied again to the new
// device.
bool AudioSystem::Init(bool headless) {
  Shutdown();
  initialized_ = true;
  ClearRecord();
  if (headless) {
    Debug::Log("audio: headless run, sounds are recorded but not played");
    return false;
  }
  std::string why;
  device_ = OpenAlDevice::Open(why);
  if (!device_) {
    Debug::LogWarning("audio: {}; sounds are recorded but not played", why);
    return false;
  }
  if (!device_->SetMasterGain(masterVolume_)) {
    DropDevice(device_->error());
    return false;
  }
  return true;
}

void AudioSystem::Shutdown() {
  device_.reset();
  initialized_ = false;
  musicState_ = MusicState::Stopped;
  music_ = nullptr;
}

// Guards each device call made after Init. Callers chain it with &&, so device_ is not touched
// once it has been dropped here.
bool AudioSystem::CheckDevice() {
  if (!device_) return false;
  if (device_->Connected()) return true;
  DropDevice("the audio output device was disconnected");
  return false;
}

void AudioSystem::DropDevice(std::string_view why) {
  // Logged before the reset, because `why` may view the error string that the device itself owns.
  Debug::LogWarning("audio: {}; sounds are silent from now on", why);
  device_.reset();
}

// Needed before std::clamp, which passes NaN straight through because its comparisons are all
// false.
bool AudioSystem::ValidVolume(float volume, std::string_view what) {
  if (std::isfinite(volume)) return true;
  Debug::LogError("audio: {} volume {} is not a finite number; ignored", what, volume);
  return false;
}

void AudioSystem::PlayOneShot(const AudioClip& clip, float volume, float pitch) {
  if (clip.samples().empty() || clip.sampleRate() <= 0) {
    Debug::LogError("audio: clip '{}' has no samples to play ({} samples at {} Hz)", clip.name(),
                    clip.samples().size(), clip.sampleRate());
    return;
  }
  if (!ValidVolume(volume, fmt::format("one-shot '{}'", clip.name()))) return;
  if (!std::isfinite(pitch)) {
    Debug::LogError("audio: one-shot '{}' pitch {} is not a finite number; ignored", clip.name(), pitch);
    return;
  }
  volume = std::clamp(volume, 0.0f, 1.0f);
  pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  // Counted before the device is tried, so a sound that fails to play still appears in the record.
  ++oneShotCounts_[clip.name()];
  ++totalOneShots_;
  lastOneShot_ = OneShotRequest{clip.name(), volume, pitch};
  if (CheckDevice() && !device_->PlayOneShot(clip, volume, pitch)) DropDevice(device_->error());
}

void AudioSystem::PlayMusic(const AudioClip& clip, float volume) {
  if (clip.samples().empty() || clip.sampleRate() <= 0) {
    Debug::LogError("audio: music '{}' has no samples to play ({} samples at {} Hz)", clip.name(),
                    clip.samples().size(), clip.sampleRate());
    return;
  }
  if (!ValidVolume(volume, fmt::format("music '{}'", clip.name()))) return;
  // Asking for the current music again does not restart it: the volume changes and a paused track
  // resumes. Clips are compared by address, so an equal copy counts as different music and starts
  // from its beginning.
  if (music_ == &clip && musicState_ != MusicState::Stopped) {
    SetMusicVolume(volume);
    ResumeMusic();
    return;
  }
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  music_ = &clip;
  musicState_ = MusicState::Playing;
  if (CheckDevice() && !device_->StartMusic(clip, musicVolume_)) DropDevice(device_->error());
}

void AudioSystem::SetMusicVolume(float volume) {
  if (!ValidVolume(volume, "music")) return;
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (CheckDevice() && !device_->SetMusicGain(musicVolume_)) DropDevice(device_->error());
}

void AudioSystem::PauseMusic() {
  if (musicState_ != MusicState::Playing) return;
  musicState_ = MusicState::Paused;
  if (CheckDevice() && !device_->PauseMusic()) DropDevice(device_->error());
}

void AudioSystem::ResumeMusic() {
  if (musicState_ != MusicState::Paused) return;
  musicState_ = MusicState::Playing;
  if (CheckDevice() && !device_->ResumeMusic()) DropDevice(device_->error());
}

void AudioSystem::StopMusic() {
  if (musicState_ == MusicState::Stopped) return;
  musicState_ = MusicState::Stopped;
  // Forgetting the clip also ends the need for it to stay alive on this side.
  music_ = nullptr;
  if (CheckDevice() && !device_->StopMusic()) DropDevice(device_->error());
}

void AudioSystem::SetMasterVolume(float volume) {
  if (!ValidVolume(volume, "master")) return;
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (CheckDevice() && !device_->SetMasterGain(masterVolume_)) DropDevice(device_->error());
}

// Looks the name up without inserting it, so asking about a clip that was never played leaves the
// record unchanged.
int AudioSystem::OneShotCount(std::string_view clipName) const {
  auto found = oneShotCounts_.find(clipName);
  return found == oneShotCounts_.end() ? 0 : found->second;
}

void AudioSystem::ClearRecord() {
  oneShotCounts_.clear();
  totalOneShots_ = 0;
  lastOneShot_.reset();
}

}  // namespace engine
