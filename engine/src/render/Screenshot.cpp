/*
 * Saves the last rendered frame as a PNG. The pixels are read back from GL, turned upright and
 * made opaque, then encoded through a callback into a temporary file that is renamed over the
 * target. Each failing step logs its reason and returns false, and once the temporary file exists,
 * later failures try to remove it.
 */
#include "engine/core/Debug.hpp"
#include "engine/render/Renderer.hpp"
#include "render/RendererGl.hpp"
#include "render/RendererState.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {
namespace {

// Writing follows links and opens devices; a screenshot only ever replaces a plain file.
bool NamesAPlainFileOrNothing(const std::filesystem::path& png) {
  // symlink_status looks at the link itself, so a link to a regular file is refused too. A lookup
  // that fails for a reason other than a missing path gives neither accepted type and is refused
  // as well.
  std::error_code error;
  const auto type = std::filesystem::symlink_status(png, error).type();
  return type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::regular;
}

// The encoder's callback cannot return an error, so a failed write sets the caller's descriptor to
// -1. That makes later calls do nothing and tells Screenshot that the file is incomplete.
void AppendToFile(void* context, void* data, int size) {
  const int fd = *static_cast<int*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0 && fd >= 0) {
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped; an
    // interrupted call is simply repeated.
    const ssize_t written = ::write(fd, bytes, static_cast<std::size_t>(size));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      *static_cast<int*>(context) = -1;
      return;
    }
    bytes += written;
    size -= static_cast<int>(written);
  }
}

}  // namespace

bool Renderer::Screenshot(const std::filesystem::path& png) {
  auto& s = *state_;
  if (!s.gl) {
    Debug::LogError("Renderer: no screenshot '{}': {}", png.string(),
                    s.initialized ? "a headless renderer has no frame to read" : "not initialised");
    return false;
  }
  if (!s.frameRendered) {
    Debug::LogError("Renderer: no screenshot '{}': no frame rendered since the last BeginFrame",
                    png.string());
    return false;
  }
  if (!NamesAPlainFileOrNothing(png)) {
    Debug::LogError("Renderer: no screenshot '{}': it names something other than a regular file", png.string());
    return false;
  }
  const glm::ivec2 size = s.frame.params.viewportSize;
  std::vector<std::uint8_t> pixels;
  if (!s.gl->ReadPixels(size, pixels)) {
    Debug::LogError("Renderer: no screenshot '{}': the {} x {} frame could not be read", png.string(),
                    size.x, size.y);
    return false;
  }
  // GL rows run bottom to top; PNG rows top to bottom. The window's alpha means nothing on screen.
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  std::vector<std::uint8_t> flipped(pixels.size());
  // With a height of 3, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
  for (int y = 0; y < size.y; ++y) {
    std::memcpy(flipped.data() + static_cast<std::size_t>(y) * row,
                pixels.data() + static_cast<std::size_t>(size.y - 1 - y) * row, row);
  }
  for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  // Whole or not at all: into a new file of its own beside the target, then renamed over it.
  std::filesystem::path temp = png;
  // Staying in the target's directory keeps the rename within one file system. Process 4242 writes
  // "shot.png" by way of "shot.png.part-4242".
  temp += ".part-" + std::to_string(::getpid());
  // O_EXCL makes the open fail if that name already exists, so an existing file is never truncated
  // or written into.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    Debug::LogError("Renderer: cannot write the screenshot '{}': {} cannot be created ({})", png.string(),
                    temp.string(), std::strerror(errno));
    return false;
  }
  // The callback may overwrite fd with -1, so this copy is what still allows the descriptor to be
  // closed.
  const int opened = fd;
  const bool encoded = stbi_write_png_to_func(AppendToFile, &fd, size.x, size.y, 4, flipped.data(),
                                              static_cast<int>(row)) != 0;
  const bool closed = ::close(opened) == 0;
  std::error_code error;
  // Encoding, writing and closing can each fail separately; some file systems report a delayed
  // write error only at close.
  if (!encoded || fd < 0 || !closed) {
    std::filesystem::remove(temp, error);
    Debug::LogError("Renderer: cannot write the screenshot '{}': writing {} failed", png.string(), temp.string());
    return false;
  }
  // The path may have changed while the image was being encoded, so it is checked again just
  // before it is replaced.
  if (!NamesAPlainFileOrNothing(png)) {
    std::filesystem::remove(temp, error);
    Debug::LogError("Renderer: no screenshot '{}': it names something other than a regular file", png.string());
    return false;
  }
  std::filesystem::rename(temp, png, error);
  if (error) {
    // The text is taken first because the remove below reuses the same error object.
    const std::string why = error.message();
    std::filesystem::remove(temp, error);
    Debug::LogError("Renderer: cannot move the screenshot into place at '{}' ({})", png.string(), why);
    return false;
  }
  return true;
}

}  // namespace engine
