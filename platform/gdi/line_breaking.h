// Word wrap for DrawText's DT_WORDBREAK: where a paragraph may be broken into
// lines, and the greedy fill of lines up to a width.
//
// Break opportunities follow the Unicode line-breaking rules (UAX #14, from
// libunibreak): between ideographs, after the spaces of Latin text, never
// before closing punctuation nor after opening punctuation.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/font_engine.h"
#include "platform/gdi/text_layout.h"

namespace gdi {

// For each character of text: whether a line may end after it. The last
// character's entry is always true (the paragraph ends there).
std::vector<bool> LineEndsAllowed(const std::u32string& text);

// Greedy fill: each line takes as many break-delimited pieces as fit in
// width; spaces at the end of a line are dropped. A piece wider than width
// (one long word or number) is cut between characters where width ends.
std::vector<std::u32string> WrapParagraph(ScaledFont& font, const std::u32string& paragraph, int width,
                                          const RunOptions& options);

}  // namespace gdi
