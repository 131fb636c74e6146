/*
 * Records the engine's input events to a text file and plays such a list back. The recorder writes
 * each event as the engine reports it, stamped with its own frame count; the replayer injects
 * whatever has come due. Both count frames from 0, so they agree only if each is called once per
 * frame.
 */
#include "InputRecording.hpp"

#include <cerrno>
#include <cstring>

#include "engine/core/Debug.hpp"

namespace menagerie {
namespace {
// Frames between two flushes, so a run that is killed keeps nearly all its inputs.
constexpr long kFlushFrames = 60;
}  // namespace

std::unique_ptr<InputRecording> InputRecording::Open(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    engine::Debug::LogError("menagerie: --record {}: cannot be created ({})", file.string(), std::strerror(errno));
    return nullptr;
  }
  out << kInputLogHeader << '\n';
  return std::unique_ptr<InputRecording>(new InputRecording(std::move(out), file));
}

InputRecording::InputRecording(std::ofstream out, std::filesystem::path file)
    : out_(std::move(out)), file_(std::move(file)) {
  // The callback holds `this`, so it must be unhooked before the object goes.
  engine::Input::SetEventObserver([this](const engine::InputEvent& event) {
    out_ << FormatInput({frame_, event}) << '\n';
  });
}

InputRecording::~InputRecording() {
  // Unhooked before the close, so no event reaches a closed stream. Closing writes out what is
  // still buffered, and the check after it catches a failure there too.
  engine::Input::SetEventObserver({});
  out_.close();
  if (!out_) engine::Debug::LogError("menagerie: --record {}: writing it failed", file_.string());
}

void InputRecording::EndFrame() {
  if (++frame_ % kFlushFrames == 0) out_.flush();
}

InputReplay::InputReplay(std::vector<RecordedInput> inputs)
    : inputs_(std::make_shared<const std::vector<RecordedInput>>(std::move(inputs))) {}

void InputReplay::operator()(float) {
  const std::vector<RecordedInput>& inputs = *inputs_;
  // next_ carries over between calls. Several inputs of one frame go in together, in file order.
  for (; next_ < inputs.size() && inputs[next_].frame <= frame_; ++next_) {
    const engine::InputEvent& e = inputs[next_].event;
    switch (e.kind) {
      case engine::InputEvent::Kind::Key: engine::Input::InjectKey(e.key, e.pressed); break;
      case engine::InputEvent::Kind::Pointer: engine::Input::InjectPointer(e.position, e.pressed); break;
      case engine::InputEvent::Kind::PointerMove: engine::Input::InjectPointerMove(e.position); break;
    }
  }
  ++frame_;
}

}  // namespace menagerie
