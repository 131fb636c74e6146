/*
 * Hands out atlas pixels from a file where one matches and has them drawn where none does. Obtain
 * mixes the program's build into the caller's key, tries the shipped folder, then the cache
 * folder, and last runs the build callback and stores its result in the cache folder. A file is
 * used only when its size, header and pixel checksum all agree; otherwise the next source is
 * tried. The folder choices are shared by the whole process, each behind a mutex.
 */
#include "engine/ui/AtlasCache.hpp"

#include "engine/core/Debug.hpp"

#include "ui/ProgramBuild.hpp"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

namespace engine {
namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

// Each step can be undone (xor with a shifted copy, multiplication by an odd number), so two
// different words never give the same result.
std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53ull;
  return x ^ (x >> 33);
}

// Takes in the length first, then whole words, then the remainder: 20 bytes make two loop steps
// and leave 4 for the tail. `seed` lets a caller chain one hash onto another.
std::uint64_t HashBytes(std::span<const std::uint8_t> bytes, std::uint64_t seed = 0) {
  // Eight bytes a step: the chain is one xor and one multiply long, so 4 MB hash in about a
  // millisecond.
  std::uint64_t h = Mix(seed ^ (bytes.size() * kMultiplier));
  const std::uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  for (; left >= 8; p += 8, left -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ Mix(word)) * kMultiplier;
  }
  // Starting from zero gives the bytes a short tail does not fill a fixed value; without it equal
  // input could hash differently.
  std::uint64_t tail = 0;
  if (left > 0) std::memcpy(&tail, p, left);
  h = (h ^ Mix(tail ^ left)) * kMultiplier;
  return Mix(h);
}

// What a cache file starts with. Fields are in the machine's byte order: a file from a machine
// of the other order reads as stale and is rebuilt.
constexpr std::array<char, 8> kMagic = {'M', 'N', 'G', 'A', 'T', 'L', 'A', 'S'};
// Raised whenever the layout of the file changes (a new way of drawing comes with a new build).
constexpr std::uint32_t kFormatVersion = 1;

// Goes to and from the file as raw bytes, in this field order. `checksum` covers the pixels alone
// and is still 0 in the header ReadAtlas is given, so it is compared with the pixels read, not
// with `wanted`.
struct Header {
  std::array<char, 8> magic = kMagic;
  std::uint32_t version = kFormatVersion;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t channels = 0;
  std::uint64_t key = 0;
  std::uint64_t checksum = 0;
};
// 8 + 4 * 4 + 2 * 8 = 40 bytes leaves no room for padding, so every byte written belongs to a
// field.
static_assert(std::is_trivially_copyable_v<Header> && sizeof(Header) == 40);

// The running program's build id (see ProgramBuild.hpp), hashed; 0 when it has none.
std::uint64_t ProgramBuild() {
  static const std::uint64_t build = [] {
    const std::span<const std::uint8_t> id = ProgramBuildId();
    return id.empty() ? std::uint64_t{0} : HashBytes(id);
  }();
  return build;
}

/// A folder the program finds by itself unless a caller (a test, the atlas tool) chose one;
/// atlases may be obtained from several threads.
class FolderChoice {
public:
  // An empty choice is still a choice: after Set(nullopt) this returns nothing whatever was found,
  // which turns that folder off. Hence the flag beside `folder_`.
  std::optional<std::filesystem::path> Or(std::optional<std::filesystem::path> found) {
    std::lock_guard lock(mutex_);
    return overridden_ ? folder_ : found;
  }
  void Set(std::optional<std::filesystem::path> chosen) {
    std::lock_guard lock(mutex_);
    overridden_ = true;
    folder_ = std::move(chosen);
  }
  void Reset() {
    std::lock_guard lock(mutex_);
    overridden_ = false;
    folder_.reset();
  }

private:
  std::mutex mutex_;
  bool overridden_ = false;
  std::optional<std::filesystem::path> folder_;
};

struct DirectoryChoice {
  FolderChoice directory;
  FolderChoice shipped;
};

DirectoryChoice& Choice() {
  static DirectoryChoice choice;
  return choice;
}

std::optional<std::filesystem::path> DefaultDirectory() {
  // A relative XDG_CACHE_HOME is to be ignored, as the XDG base-directory rules ask.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / "menagerie" / "atlases";
  // An empty HOME is passed over, since it would give a path relative to the working directory.
  if (const char* home = std::getenv("HOME"); home && home[0])
    return std::filesystem::path(home) / ".cache" / "menagerie" / "atlases";
  return std::nullopt;
}

// The file's pixels when it is a whole, matching atlas; otherwise nothing and, for a file that
// is there, why it cannot be used.
std::optional<std::vector<std::uint8_t>> ReadAtlas(const std::filesystem::path& file, const Header& wanted,
                                                   std::string& problem) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error) {
    // A missing file leaves `problem` as the caller set it, so Obtain can stay quiet about an
    // atlas not cached yet but report a shipped one as missing.
    if (std::filesystem::exists(file, error)) problem = "not a readable file";
    return std::nullopt;
  }
  const std::size_t pixelBytes = std::size_t{wanted.width} * wanted.height * wanted.channels;
  // Checked before the pixels are allocated. A 1024 x 1024 atlas with 4 channels must be 4194304 +
  // 40 = 4194344 bytes.
  if (size != sizeof(Header) + pixelBytes) {
    problem = "of " + std::to_string(size) + " bytes, not " + std::to_string(sizeof(Header) + pixelBytes);
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  Header header;
  in.read(reinterpret_cast<char*>(&header), sizeof header);
  if (!in) {
    problem = "not readable";
    return std::nullopt;
  }
  if (header.magic != kMagic || header.version != kFormatVersion) {
    problem = "not an atlas of this version of the game";
    return std::nullopt;
  }
  if (header.width != wanted.width || header.height != wanted.height || header.channels != wanted.channels ||
      header.key != wanted.key) {
    problem = "stale (built from other sources or sizes)";
    return std::nullopt;
  }
  std::vector<std::uint8_t> pixels(pixelBytes);
  in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixelBytes));
  if (!in) {
    problem = "cut short";
    return std::nullopt;
  }
  if (HashBytes(pixels) != header.checksum) {
    problem = "damaged (its pixels do not match their checksum)";
    return std::nullopt;
  }
  return pixels;
}

// One flag serves all files and is never cleared, so the first failure silences later ones until
// the program ends.
void WarnOnce(const std::filesystem::path& file, std::string_view why) {
  static std::atomic<bool> warned{false};
  if (warned.exchange(true)) return;
  Debug::LogWarning("atlas cache: cannot write '{}' ({}); atlases will be built at every start",
                    file.string(), why);
}

void WriteAtlas(const std::filesystem::path& folder, const std::filesystem::path& file, const Header& header,
                const std::vector<std::uint8_t>& pixels) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return WarnOnce(file, error.message());
  static std::atomic<unsigned> serial{0};
  std::filesystem::path temp = file;
  // The process id keeps running programs apart and the counter keeps threads apart, so writers do
  // not share a temporary file. It lies beside the final file because a rename cannot cross file
  // systems.
  temp += ".part-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    // Closing flushes the buffer, so a full disk shows in the check below instead of going
    // unnoticed in the destructor.
    out.close();
    if (!out) {
      std::filesystem::remove(temp, error);
      return WarnOnce(file, "the write failed");
    }
  }
  // On POSIX this replaces an old file in one step: a reader opens either the old atlas or the
  // whole new one.
  std::filesystem::rename(temp, file, error);
  if (error) {
    // Copied first because remove overwrites `error`.
    const std::string why = error.message();
    std::filesystem::remove(temp, error);
    WarnOnce(file, why);
  }
}

}  // namespace

// The hash so far seeds the next, so the same parts added in another order give another key.
AtlasKey& AtlasKey::Add(std::span<const std::uint8_t> bytes) {
  hash_ = HashBytes(bytes, hash_);
  return *this;
}

std::optional<std::filesystem::path> AtlasCache::Directory() { return Choice().directory.Or(DefaultDirectory()); }

void AtlasCache::SetDirectory(std::optional<std::filesystem::path> directory) {
  Choice().directory.Set(std::move(directory));
}

std::optional<std::filesystem::path> AtlasCache::ShippedDirectory() {
  return Choice().shipped.Or(ShippedAtlasFolder());
}

void AtlasCache::SetShippedDirectory(std::optional<std::filesystem::path> directory) {
  Choice().shipped.Set(std::move(directory));
}

void AtlasCache::ResetDirectory() {
  Choice().directory.Reset();
  Choice().shipped.Reset();
}

std::vector<std::uint8_t> AtlasCache::Obtain(std::string_view name, std::uint64_t key, int width, int height,
                                             int channels,
                                             const std::function<void(std::vector<std::uint8_t>&)>& build,
                                             Source* source) {
  // Must come before the casts to unsigned, where -1 would turn into 4294967295.
  if (width <= 0 || height <= 0 || channels <= 0) {
    Debug::LogError("atlas cache: the atlas '{}' cannot be {} x {} with {} channels", name, width, height, channels);
    if (source) *source = Source::Built;
    return {};
  }
  Header wanted;
  wanted.width = static_cast<std::uint32_t>(width);
  wanted.height = static_cast<std::uint32_t>(height);
  wanted.channels = static_cast<std::uint32_t>(channels);
  // With the build mixed in, an atlas drawn by another build reads as stale even when the caller's
  // key is unchanged.
  wanted.key = AtlasKey().Add(key).Add(ProgramBuild()).value();
  const std::string fileName = std::string(name) + ".atlas";
  if (const auto shipped = ShippedDirectory()) {
    const std::filesystem::path file = *shipped / fileName;
    std::string problem = "missing";
    if (auto pixels = ReadAtlas(file, wanted, problem)) {
      if (source) *source = Source::Shipped;
      return std::move(*pixels);
    }
    Debug::LogWarning("atlas cache: the shipped '{}' is {}; the atlas is drawn at start instead", file.string(),
                      problem);
  }
  const auto folder = Directory();
  std::filesystem::path file;
  if (folder) {
    file = *folder / fileName;
    std::string problem;
    if (auto pixels = ReadAtlas(file, wanted, problem)) {
      if (source) *source = Source::Read;
      return std::move(*pixels);
    }
    if (!problem.empty()) Debug::Log("atlas cache: '{}' is {}; building it again", file.string(), problem);
  }
  const std::size_t bytes = std::size_t{wanted.width} * wanted.height * wanted.channels;
  // The callback gets a zeroed buffer of the exact size. If it changes that size, the result is
  // still returned but not stored, as the header would no longer describe it.
  std::vector<std::uint8_t> pixels(bytes, 0);
  build(pixels);
  if (source) *source = Source::Built;
  if (folder && pixels.size() == bytes) {
    wanted.checksum = HashBytes(pixels);
    WriteAtlas(*folder, file, wanted, pixels);
  }
  return pixels;
}

}  // namespace engine
