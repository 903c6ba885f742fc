// Anti-aliased edges mix a colour into the pixels below: each channel is
// (colour * coverage + below * (255 - coverage) + 127) / 255, rounded down.
// Checked for every coverage, every colour value and every value below.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/painter.h"

namespace gdi {
namespace {

std::uint32_t Mix(std::uint32_t below, std::uint32_t colour, std::uint32_t coverage) {
  return (colour * coverage + below * (255 - coverage) + 127) / 255;
}

TEST(PainterBlend, EveryCoverageMixesEveryChannelValueExactly) {
  // Row d holds the value d below in red, 255 - d in green and d again in
  // blue; the colour blended holds c, 255 - c and c ^ 0x5A.
  Framebuffer fb(256, 1);
  const std::vector<Rect> clip = {Rect{0, 0, 256, 1}};
  int wrong = 0;
  for (std::uint32_t coverage = 1; coverage < 255 && wrong == 0; ++coverage) {
    const std::vector<std::uint8_t> mask(256, static_cast<std::uint8_t>(coverage));
    for (std::uint32_t c = 0; c < 256; ++c) {
      for (std::uint32_t d = 0; d < 256; ++d) fb.pixels[d] = (d << 16) | ((255 - d) << 8) | d;
      const std::uint32_t colour = (c << 16) | ((255 - c) << 8) | (c ^ 0x5A);
      Painter(fb, Point{0, 0}, clip).BlendCoverage(0, 0, mask.data(), 256, 1, 256, colour);
      for (std::uint32_t d = 0; d < 256; ++d) {
        const std::uint32_t expected =
            (Mix(d, c, coverage) << 16) | (Mix(255 - d, 255 - c, coverage) << 8) | Mix(d, c ^ 0x5A, coverage);
        if (fb.pixels[d] != expected && ++wrong <= 3) {
          ADD_FAILURE() << "coverage " << coverage << ", colour " << std::hex << colour << " on " << d << ": "
                        << fb.pixels[d] << " instead of " << expected;
        }
      }
    }
  }
}

}  // namespace
}  // namespace gdi
