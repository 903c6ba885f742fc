// The painter's services for the platform's other layers (the window system,
// the controls, the shell) and for tests. Not part of the program's API.
#pragma once

#include "platform/api/gdi.h"

namespace res {
struct IconImage;
}
namespace gdi {
// The device's colour for COLOR_ index; 0 for an unknown index.
COLORREF SystemColor(int index);
// A new icon holding image scaled to width x height (box filter when
// shrinking, nearest pixel when growing); 0 or less keeps the image's size.
// Null for an empty image.
HICON CreateIconFromImage(const res::IconImage& image, int width, int height);
// Size of an icon, false for a bad handle.
bool IconSize(HICON icon, int* width, int* height);

// Releases every device context and destroys every drawing object the
// programs made; their handles go stale. The stock objects and the system's
// own brushes (GetSysColorBrush's, held by the system classes, which outlive
// a reset) stay with their handles. Called by platform::ResetForTests after
// the window system's reset.
void ResetForTests();

// Marks a drawing object the system made for itself (the brush
// GetSysColorBrush hands out, which system window classes hold): like a
// stock object, DeleteObject leaves it alone and the reset for tests keeps it.
void MarkSystemOwned(HGDIOBJ handle);
}  // namespace gdi
