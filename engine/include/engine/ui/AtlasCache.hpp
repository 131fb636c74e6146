#pragma once
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

/// A 64-bit fingerprint of everything an atlas's pixels depend on (the source file's bytes, the
/// sizes it is rendered at, where each piece goes), so a cached atlas is used only when it would
/// come out the same. Not for security: it tells builds apart, it does not resist forgery.
class AtlasKey {
public:
  AtlasKey& Add(std::span<const std::uint8_t> bytes);
  template <class T>
    requires std::is_trivially_copyable_v<T>
  AtlasKey& Add(const T& value) {
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    return Add(std::span<const std::uint8_t>(bytes, sizeof(T)));
  }
  std::uint64_t value() const { return hash_; }

private:
  std::uint64_t hash_ = 0x6A09E667F3BCC908ull;
};

/// Atlases kept between runs, one file each, in the user's cache folder: a start reads an atlas
/// in a millisecond where building it costs a few hundred milliseconds of CPU. A program may also
/// ship atlases drawn when it was built (the browser's, whose one thread would otherwise draw them
/// on every first visit): that folder is looked in first and never written.
///
/// A file is used only when its header matches what is asked for (format, key, width, height,
/// channels, and the build of the program that wrote it) and its pixels match their checksum; anything else (missing, stale, truncated,
/// damaged, unreadable) is rebuilt and written again, so a bad file costs one build and never
/// shows. Files are written to a temporary name and renamed, so two games starting together
/// never read half a file. A folder that cannot be written logs one warning per run and the
/// game goes on building its atlases at each start.
class AtlasCache {
public:
  /// Outcome of Obtain, for the curious (tests, logs).
  enum class Source { Shipped, Read, Built };

  /// `$XDG_CACHE_HOME/menagerie/atlases` when that variable holds an absolute path, otherwise
  /// `~/.cache/menagerie/atlases`; empty when the cache is off (SetDirectory).
  static std::optional<std::filesystem::path> Directory();
  /// Puts the cache in `directory`, or switches it off with nullopt (atlases are then built every
  /// time and nothing is written). Reset with ResetDirectory.
  static void SetDirectory(std::optional<std::filesystem::path> directory);
  /// The folder of atlases shipped with the program: `/atlases` in the browser's data package,
  /// none on the desktop. An atlas there that does not match what is asked for is a fault of the
  /// build: it logs a warning and the user's cache takes over.
  static std::optional<std::filesystem::path> ShippedDirectory();
  static void SetShippedDirectory(std::optional<std::filesystem::path> directory);
  /// Back to the platform's folders, for both.
  static void ResetDirectory();

  /// The pixels of the atlas `name` (a file name without folder, e.g. "DejaVuSans-64"), built
  /// from `key`, `width` x `height` with `channels` bytes per pixel: read from the shipped atlases
  /// or the cache when one holds them, otherwise made by `build` (which fills a zeroed buffer of
  /// the right size) and stored in the cache. Safe to call from several threads.
  static std::vector<std::uint8_t> Obtain(std::string_view name, std::uint64_t key, int width, int height,
                                          int channels, const std::function<void(std::vector<std::uint8_t>&)>& build,
                                          Source* source = nullptr);
};

}  // namespace engine
