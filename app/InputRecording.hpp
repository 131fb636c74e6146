#pragma once
#include <filesystem>
#include <fstream>
#include <memory>

#include "InputLog.hpp"

namespace menagerie {

/// Writes every input of the run to a file as it comes (see InputLog.hpp), whoever made it: the
/// window, the scripted player or a replay. Call EndFrame after each frame's inputs, before the
/// frame is stepped. Lives no longer than the engine state it watches (until Application::Reset).
class InputRecording {
public:
  /// Null, with the reason logged, when `file` cannot be created.
  static std::unique_ptr<InputRecording> Open(const std::filesystem::path& file);
  ~InputRecording();
  InputRecording(const InputRecording&) = delete;
  InputRecording& operator=(const InputRecording&) = delete;

  void EndFrame();

private:
  InputRecording(std::ofstream out, std::filesystem::path file);

  std::ofstream out_;
  std::filesystem::path file_;
  long frame_ = 0;
};

/// Feeds a recording back in: called before each frame, it injects that frame's inputs.
class InputReplay {
public:
  explicit InputReplay(std::vector<RecordedInput> inputs);
  void operator()(float frameSeconds);

private:
  std::shared_ptr<const std::vector<RecordedInput>> inputs_;
  std::size_t next_ = 0;
  long frame_ = 0;
};

}  // namespace menagerie
