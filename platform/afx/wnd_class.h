// Window classes made by the class library on demand.
#pragma once

#include "platform/api/user.h"

// Registers (once) a class of the program's instance with AfxWndProc and
// these attributes, and returns its generated name; the same arguments give
// the same name. The text lives as long as the program. Null on failure.
LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);

namespace afx {
// The default classes: plain windows (CWnd::Create without a class) and
// frames and views.
LPCWSTR DefaultWndClass();
LPCWSTR FrameOrViewClass();
}  // namespace afx
