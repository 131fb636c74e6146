#include "engine/core/Debug.hpp"
#include "engine/render/Renderer.hpp"
#include "render/RendererGl.hpp"
#include "render/RendererState.hpp"

#include <stb_image_write.h>

#include <cstring>
#include <system_error>

namespace engine {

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
  // Writing follows links and opens devices; a screenshot only ever replaces a plain file.
  std::error_code error;
  const auto type = std::filesystem::symlink_status(png, error).type();
  if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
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
  for (int y = 0; y < size.y; ++y) {
    std::memcpy(flipped.data() + static_cast<std::size_t>(y) * row,
                pixels.data() + static_cast<std::size_t>(size.y - 1 - y) * row, row);
  }
  for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  if (!stbi_write_png(png.c_str(), size.x, size.y, 4, flipped.data(), static_cast<int>(row))) {
    Debug::LogError("Renderer: cannot write the screenshot '{}' (does its folder exist and is it "
                    "writable?)", png.string());
    return false;
  }
  return true;
}

}  // namespace engine
