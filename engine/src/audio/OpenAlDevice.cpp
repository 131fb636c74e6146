/*
 * Plays clips through the default OpenAL output, using a fixed pool of sources for one-shots and
 * one looping source for music. Open makes the device, context and sources in that order, and the
 * destructor takes them down in reverse. A clip's samples are uploaded on first play and the
 * buffer is kept for later plays. Methods issue their OpenAL calls and then read the error flag
 * once through Check, which leaves the reason in error_.
 */
#include "audio/OpenAlDevice.hpp"

#include "engine/audio/AudioClip.hpp"

#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
// The browser's OpenAL has no disconnect extension; alcIsExtensionPresent says so, and the
// query below is never made there.
#define ALC_CONNECTED 0x313
#endif
#include <fmt/format.h>

#include <limits>

namespace engine {

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(std::string& error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    error = "no audio output device could be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    error = fmt::format("no OpenAL context could be made on the audio device (ALC error {:#x})",
                        static_cast<unsigned>(alcGetError(device)));
    // The context goes first, since OpenAL refuses to close a device that still has one.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  // From here the destructor owns the device and context, so a failure in CreateSources releases
  // both.
  std::unique_ptr<OpenAlDevice> result(new OpenAlDevice(device, context));
  if (!result->CreateSources()) {
    error = result->error();
    return nullptr;
  }
  return result;
}

OpenAlDevice::OpenAlDevice(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context) {
  canTellDisconnect_ = alcIsExtensionPresent(device_, "ALC_EXT_disconnect") == ALC_TRUE;
  alGetError();  // start with a clear error flag
}

OpenAlDevice::~OpenAlDevice() {
  // Sources let go of their buffers before either is deleted; a lost device still accepts this.
  if (sourcesMade_) {
    for (ALuint source : sources_) {
      alSourceStop(source);
      alSourcei(source, AL_BUFFER, 0);
    }
    alSourceStop(musicSource_);
    alSourcei(musicSource_, AL_BUFFER, 0);
    alDeleteSources(kOneShotSources, sources_.data());
    alDeleteSources(1, &musicSource_);
  }
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  // A context should not be current when it is destroyed, and the device can only close after it.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

bool OpenAlDevice::CreateSources() {
  alGenSources(kOneShotSources, sources_.data());
  if (!Check("creating the effect sources")) return false;
  alGenSources(1, &musicSource_);
  if (!Check("creating the music source")) {
    // sourcesMade_ is still false, so the destructor would skip these sources.
    alDeleteSources(kOneShotSources, sources_.data());
    return false;
  }
  sourcesMade_ = true;
  // Game sounds are not placed in space: every source sits on the listener.
  for (ALuint source : sources_) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  }
  alSourcei(musicSource_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(musicSource_, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcei(musicSource_, AL_LOOPING, AL_TRUE);
  return Check("setting up the sources");
}

bool OpenAlDevice::Connected() const {
  // Without the extension a lost device cannot be detected, so it is taken as connected.
  if (!canTellDisconnect_) return true;
  ALCint connected = ALC_TRUE;
  alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
  return connected == ALC_TRUE;
}

// alGetError returns the first error since it was last read and clears it, so one Check covers the
// whole group of calls before it.
bool OpenAlDevice::Check(const char* what) {
  const ALenum code = alGetError();
  if (code == AL_NO_ERROR) return true;
  error_ = fmt::format("OpenAL error {:#x} while {}", static_cast<unsigned>(code), what);
  return false;
}

// Returns 0 on failure, with error_ set. Buffers are cached by the clip's address, so a clip must
// stay in place and unchanged while this device lives; another clip at the same address would play
// the old sound.
ALuint OpenAlDevice::BufferFor(const AudioClip& clip) {
  if (auto found = buffers_.find(&clip); found != buffers_.end()) return found->second;
  const auto& samples = clip.samples();
  const std::size_t bytes = samples.size() * sizeof(samples[0]);
  // OpenAL takes the size as a signed ALsizei; a larger count would not survive the cast below.
  if (bytes > static_cast<std::size_t>(std::numeric_limits<ALsizei>::max())) {
    error_ = fmt::format("clip '{}' is too long for OpenAL", clip.name());
    return 0;
  }
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (!Check("creating a buffer")) return 0;
  alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(bytes),
               clip.sampleRate());
  if (!Check(fmt::format("uploading clip '{}'", clip.name()).c_str())) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_.emplace(&clip, buffer);
  return buffer;
}

// Takes the first source that is not playing, otherwise the one that started longest ago. If slots
// 0 to 15 are all busy with starts 1 to 16, slot 0 is cut off and becomes start 17, so slot 1 is
// next.
int OpenAlDevice::PickOneShotSlot() {
  int oldest = 0;
  for (int i = 0; i < kOneShotSources; ++i) {
    ALint state = AL_STOPPED;
    alGetSourcei(sources_[i], AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) return i;
    if (startedAt_[i] < startedAt_[oldest]) oldest = i;
  }
  return oldest;
}

bool OpenAlDevice::PlayOneShot(const AudioClip& clip, float gain, float pitch) {
  const ALuint buffer = BufferFor(clip);
  if (buffer == 0) return false;
  const int slot = PickOneShotSlot();
  const ALuint source = sources_[slot];
  // OpenAL rejects a new buffer on a source that is playing or paused, so it is stopped first.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(source, AL_GAIN, gain);
  alSourcef(source, AL_PITCH, pitch);
  alSourcePlay(source);
  startedAt_[slot] = ++starts_;
  return Check(fmt::format("playing clip '{}'", clip.name()).c_str());
}

bool OpenAlDevice::StartMusic(const AudioClip& clip, float gain) {
  const ALuint buffer = BufferFor(clip);
  if (buffer == 0) return false;
  alSourceStop(musicSource_);
  alSourcei(musicSource_, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(musicSource_, AL_GAIN, gain);
  alSourcePlay(musicSource_);
  return Check(fmt::format("starting music '{}'", clip.name()).c_str());
}

bool OpenAlDevice::SetMusicGain(float gain) {
  alSourcef(musicSource_, AL_GAIN, gain);
  return Check("changing the music volume");
}

bool OpenAlDevice::PauseMusic() {
  alSourcePause(musicSource_);
  return Check("pausing the music");
}

bool OpenAlDevice::ResumeMusic() {
  // Playing a paused source continues from where it paused; a stopped one would start over.
  // AudioSystem calls this only from its paused state.
  alSourcePlay(musicSource_);
  return Check("resuming the music");
}

bool OpenAlDevice::StopMusic() {
  alSourceStop(musicSource_);
  // Detaches the buffer from the source, but it stays in buffers_, so starting the same music
  // again needs no upload.
  alSourcei(musicSource_, AL_BUFFER, 0);
  return Check("stopping the music");
}

bool OpenAlDevice::SetMasterGain(float gain) {
  // The listener's gain scales all sources, so the effect and music gains keep their own values.
  alListenerf(AL_GAIN, gain);
  return Check("changing the master volume");
}

}  // namespace engine
