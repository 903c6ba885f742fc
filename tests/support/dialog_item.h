// One control of a dialog template written in a test or a test program.
#pragma once

#include "platform/api/resources.h"

namespace test_support {

inline res::DialogItem Item(const char16_t* cls, const char16_t* text, UINT id, SHORT x, SHORT y, SHORT cx, SHORT cy,
                            DWORD style) {
  res::DialogItem i;
  i.className = cls;
  i.text = text;
  i.id = id;
  i.x = x;
  i.y = y;
  i.cx = cx;
  i.cy = cy;
  i.style = style;
  return i;
}

}  // namespace test_support
