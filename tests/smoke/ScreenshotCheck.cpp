// Checks a screenshot of the windowed smoke run: the expected size, and a picture rather than a
// blank (one flat colour, or black because nothing reached the framebuffer).
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s SCREENSHOT.png WIDTH HEIGHT\n", argv[0]);
    return 2;
  }
  const int expectedWidth = std::atoi(argv[2]);
  const int expectedHeight = std::atoi(argv[3]);
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 3);
  if (!pixels) {
    std::fprintf(stderr, "screenshot check: cannot read %s: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  std::set<unsigned> colours;
  bool anyLit = false;
  // Below this on every channel a pixel counts as black (dithering and MSAA leave crumbs).
  constexpr unsigned char kBlack = 8;
  for (long i = 0; i < static_cast<long>(width) * height; ++i) {
    const unsigned char* p = pixels + i * 3;
    colours.insert(static_cast<unsigned>(p[0]) << 16 | static_cast<unsigned>(p[1]) << 8 | p[2]);
    anyLit = anyLit || p[0] > kBlack || p[1] > kBlack || p[2] > kBlack;
  }
  stbi_image_free(pixels);

  int failures = 0;
  if (width != expectedWidth || height != expectedHeight) {
    std::fprintf(stderr, "screenshot check: %s is %d x %d pixels, expected %d x %d\n", argv[1], width,
                 height, expectedWidth, expectedHeight);
    ++failures;
  }
  if (!anyLit) {
    std::fprintf(stderr, "screenshot check: %s is all black\n", argv[1]);
    ++failures;
  }
  if (colours.size() < 2) {
    std::fprintf(stderr, "screenshot check: %s is one flat colour\n", argv[1]);
    ++failures;
  }
  if (failures == 0)
    std::printf("screenshot check: %s is %d x %d with %zu colours\n", argv[1], width, height, colours.size());
  return failures == 0 ? 0 : 1;
}
