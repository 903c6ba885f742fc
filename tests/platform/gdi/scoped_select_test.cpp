// ScopedSelectObject selects for a scope and puts the previous object back.
#include <gtest/gtest.h>

#include "gdi_test_support.h"
#include "platform/api/scoped_select.h"

namespace {

using gdi_test::Canvas;

// Selects objects through scope guards and checks what the device context holds inside and after
// the scope. A guard remembers the object it replaced and selects it again when it ends. If
// nothing was selected, because the object was null or already deleted, Previous() is null and the
// end of the scope changes nothing.
TEST(ScopedSelectObject, RestoresWhatEachSlotHeldWhenTheScopeEnds) {
  Canvas canvas;
  HDC dc = canvas.dc();
  const HGDIOBJ pen0 = GetCurrentObject(dc, OBJ_PEN);
  const HGDIOBJ brush0 = GetCurrentObject(dc, OBJ_BRUSH);
  const HGDIOBJ font0 = GetCurrentObject(dc, OBJ_FONT);
  HPEN pen = CreatePen(PS_SOLID, 1, gdi_test::kRed);
  HBRUSH brush = CreateSolidBrush(gdi_test::kBlue);
  HBRUSH other = CreateSolidBrush(gdi_test::kBlack);
  {
    ScopedSelectObject selectPen(dc, pen);
    ScopedSelectObject selectBrush(dc, brush);
    ScopedSelectObject selectNothing(dc, nullptr);
    EXPECT_EQ(selectPen.Previous(), pen0);
    EXPECT_EQ(selectNothing.Previous(), nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font0) << "null selects nothing";
    EXPECT_FALSE(DeleteObject(brush)) << "still selected";
    // The brush guard puts back brush0 and not the brush it had selected itself, so both created
    // brushes are free to be deleted afterwards.
    SelectObject(dc, other);   // a switch inside the scope is undone with it
  }
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen0);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush0);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font0);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(other));
}

TEST(ScopedSelectObject, AFailedSelectionRestoresNothing) {
  Canvas canvas;
  HDC dc = canvas.dc();
  const HGDIOBJ brush0 = GetCurrentObject(dc, OBJ_BRUSH);
  HBRUSH gone = CreateSolidBrush(gdi_test::kRed);
  DeleteObject(gone);
  HBRUSH later = CreateSolidBrush(gdi_test::kBlue);
  {
    ScopedSelectObject selectGone(dc, gone);
    EXPECT_EQ(selectGone.Previous(), nullptr);
    SelectObject(dc, later);
  }
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), later) << "nothing was selected by the scope, so nothing is undone";
  // The guard has left this brush selected, so the test must deselect it before deleting it.
  SelectObject(dc, brush0);
  DeleteObject(later);
}

}  // namespace
