/*
 * Finds the build id inside the running program's own memory image by walking its ELF note
 * segments, once, and hands out a view of those mapped bytes rather than a copy. The result stays
 * empty when no such note turns up.
 */
#include "ui/ProgramBuild.hpp"

#include <elf.h>
#include <link.h>

#include <cstring>

namespace engine {

std::span<const std::uint8_t> ProgramBuildId() {
  static const std::span<const std::uint8_t> id = [] {
    std::span<const std::uint8_t> found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
          for (int i = 0; i < info->dlpi_phnum; ++i) {
            const ElfW(Phdr)& segment = info->dlpi_phdr[i];
            if (segment.p_type != PT_NOTE) continue;
            const auto* note = reinterpret_cast<const std::uint8_t*>(info->dlpi_addr + segment.p_vaddr);
            const std::uint8_t* end = note + segment.p_memsz;
            while (note + sizeof(ElfW(Nhdr)) <= end) {
              ElfW(Nhdr) header;
              std::memcpy(&header, note, sizeof header);
              const std::uint8_t* name = note + sizeof header;
              // Name and descriptor are each padded to four bytes, so a 5-byte name moves the
              // descriptor 8 bytes on.
              const std::uint8_t* desc = name + ((header.n_namesz + 3u) & ~3u);
              if (desc + header.n_descsz > end) break;
              // The length of 4 counts the terminating zero, which memcmp checks too.
              if (header.n_type == NT_GNU_BUILD_ID && header.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                *static_cast<std::span<const std::uint8_t>*>(out) = std::span(desc, header.n_descsz);
                return 1;
              }
              note = desc + ((header.n_descsz + 3u) & ~3u);
            }
          }
          // Any non-zero return ends dl_iterate_phdr's walk.
          return 1;  // the program comes first; the libraries it loaded do not matter
        },
        &found);
    return found;
  }();
  return id;
}

// The desktop draws its atlases into the user's cache at the first start.
std::optional<std::filesystem::path> ShippedAtlasFolder() { return std::nullopt; }

}  // namespace engine
