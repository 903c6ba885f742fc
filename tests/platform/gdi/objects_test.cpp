// The object table, device-context state and device capabilities.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gdi_test_support.h"
#include "platform/api/kernel.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/services.h"
#include "platform/kernel/device_settings.h"

namespace {

using gdi_test::Canvas;

// Exercises handles from creation to deletion, then the state a device context keeps and the
// capabilities it reports. Handles live in a table shared by the tests, so a reset must drop what
// a program made, keep stock and system-owned objects, and not let an old handle name a new
// object. A selected object can't be deleted until it is deselected, which is why many tests put
// the old object back before they clean up. Device settings are shared as well, and tests that
// change them restore them at the end.
TEST(GdiObjects, ResetDropsTheProgramsObjectsAndDcsAndKeepsTheSystemsOwn) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HBRUSH systemBrush = CreateSolidBrush(RGB(4, 5, 6));
  gdi::MarkSystemOwned(systemBrush);
  EXPECT_TRUE(DeleteObject(systemBrush));
  EXPECT_EQ(GetObjectType(systemBrush), static_cast<DWORD>(OBJ_BRUSH)) << "deleting the system's own brush does nothing";
  // The handles are collected before the reset, so the later loop asks about the old values and
  // not about freshly fetched ones.
  std::vector<HGDIOBJ> stock;
  for (int index : {WHITE_BRUSH, NULL_BRUSH, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT})
    stock.push_back(GetStockObject(index));
  gdi::Framebuffer fb(4, 4, 0xFFFFFF);
  HDC dc = gdi::CreateSurfaceDC(&fb, POINT{0, 0}, {RECT{0, 0, 4, 4}});
  // The brush is in use when the reset comes. DeleteObject would refuse it in that state, but the
  // reset drops it together with its device context.
  ASSERT_NE(SelectObject(dc, brush), nullptr);
  gdi::ResetForTests();
  EXPECT_EQ(GetObjectType(brush), 0u);
  EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(dc)), 0u);
  EXPECT_EQ(GetObjectType(systemBrush), static_cast<DWORD>(OBJ_BRUSH)) << "the system's own brush stays";
  for (HGDIOBJ object : stock) EXPECT_NE(GetObject(object, 0, nullptr), 0) << "stock objects keep their handles";
  HBRUSH next = CreateSolidBrush(RGB(7, 8, 9));
  EXPECT_NE(next, brush) << "a handle from before the reset never names a later object";
  EXPECT_EQ(GetObjectType(brush), 0u);
  // Drawing with a stock brush on a new canvas shows that the table still works after a reset, not
  // only that its handles still answer.
  Canvas canvas;
  RECT r{0, 0, 32, 32};
  EXPECT_TRUE(FillRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  EXPECT_EQ(canvas.At(5, 5), gdi_test::kBlack);
  DeleteObject(next);
  gdi::ResetForTests();
  EXPECT_EQ(GetObjectType(systemBrush), static_cast<DWORD>(OBJ_BRUSH));
}

// The 92 bytes are five 4-byte numbers, eight single bytes and 32 two-byte characters: 20 + 8 +
// 64.
TEST(GdiObjects, LogFontHasTheDeviceRecordSize) { EXPECT_EQ(sizeof(LOGFONT), 92u); }

TEST(GdiObjects, StockObjectsExistAndSurviveDeleteObject) {
  for (int index : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN,
                    NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT}) {
    HGDIOBJ stock = GetStockObject(index);
    ASSERT_NE(stock, nullptr) << index;
    EXPECT_EQ(GetStockObject(index), stock) << "stock objects are one object each";
    // Deleting a stock object reports success but does nothing, so callers needn't tell stock
    // objects from their own.
    EXPECT_TRUE(DeleteObject(stock)) << index;
    EXPECT_NE(GetObject(stock, 0, nullptr), 0) << "still alive after DeleteObject: " << index;
  }
  // Index 9 is a gap in the Windows numbering between the null pen and the fonts. Like indexes
  // outside the range, it gives null.
  EXPECT_EQ(GetStockObject(9), nullptr);
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(GetStockObject(1000), nullptr);
}

TEST(GdiObjects, StockBrushAndPenColours) {
  struct Case {
    int index;
    COLORREF color;
  } brushes[] = {{WHITE_BRUSH, RGB(255, 255, 255)}, {LTGRAY_BRUSH, RGB(192, 192, 192)},
                 {GRAY_BRUSH, RGB(128, 128, 128)}, {DKGRAY_BRUSH, RGB(64, 64, 64)}, {BLACK_BRUSH, RGB(0, 0, 0)}};
  for (const Case& c : brushes) {
    LOGBRUSH lb;
    // GetObject returns the number of bytes it wrote, so a full record is expected here.
    ASSERT_EQ(GetObject(GetStockObject(c.index), sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbStyle, BS_SOLID);
    EXPECT_EQ(lb.lbColor, c.color) << c.index;
  }
  LOGBRUSH hollow;
  GetObject(GetStockObject(NULL_BRUSH), sizeof hollow, &hollow);
  EXPECT_EQ(hollow.lbStyle, BS_NULL);
  LOGPEN pen;
  GetObject(GetStockObject(WHITE_PEN), sizeof pen, &pen);
  EXPECT_EQ(pen.lopnColor, RGB(255, 255, 255));
  GetObject(GetStockObject(NULL_PEN), sizeof pen, &pen);
  EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_NULL));
}

TEST(GdiObjects, DeletedHandleGoesStaleEvenWhenItsSlotIsReused) {
  HBRUSH first = CreateSolidBrush(RGB(1, 2, 3));
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(DeleteObject(first));
  // Creating a brush right after the delete gives the table the chance to reuse the freed slot;
  // the new handle must differ even then.
  HBRUSH second = CreateSolidBrush(RGB(4, 5, 6));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  LOGBRUSH lb;
  // Clearing the error first proves that the code read below was set by the failing GetObject.
  SetLastError(0);
  EXPECT_EQ(GetObject(first, sizeof lb, &lb), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(DeleteObject(first));
  Canvas canvas;
  EXPECT_EQ(SelectObject(canvas.dc(), first), nullptr);
  // The failed calls through the old handle must not have touched the new brush.
  EXPECT_EQ(GetObject(second, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, RGB(4, 5, 6));
  EXPECT_TRUE(DeleteObject(second));
}

TEST(GdiObjects, ForeignValuesAreNotObjects) {
  LOGBRUSH lb;
  // Small values such as 1 and 6 can mean system colour brushes to FillRect, which takes a colour
  // index plus one, but they aren't entries in the object table.
  for (std::uintptr_t value : {std::uintptr_t{0}, std::uintptr_t{1}, std::uintptr_t{6}, std::uintptr_t{0x12345678},
                               ~std::uintptr_t{0}}) {
    EXPECT_EQ(GetObject(reinterpret_cast<HGDIOBJ>(value), sizeof lb, &lb), 0) << value;
  }
}

// A new device context starts with stock objects, so the first SelectObject has something to
// return and nothing to free.
TEST(GdiObjects, DcStartsWithBlackPenWhiteBrushSystemFont) {
  Canvas canvas;
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_FONT), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(GetTextColor(canvas.dc()), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(canvas.dc()), RGB(255, 255, 255));
  EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
}

TEST(GdiObjects, SelectObjectReturnsThePreviousOfTheSameKind) {
  Canvas canvas;
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(9, 9, 9));
  HBRUSH brush = CreateSolidBrush(RGB(7, 7, 7));
  EXPECT_EQ(SelectObject(canvas.dc(), pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(canvas.dc(), brush), GetStockObject(WHITE_BRUSH));
  // Each kind has its own slot, so selecting a pen returns the earlier pen and leaves the brush
  // alone. Putting stock objects in both slots also releases the two created ones for the deletes
  // below.
  EXPECT_EQ(SelectObject(canvas.dc(), GetStockObject(NULL_PEN)), pen);
  EXPECT_EQ(SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH)), brush);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(GdiObjects, ObjectSelectedIntoADcCannotBeDeleted) {
  Canvas canvas;
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  HGDIOBJ old = SelectObject(canvas.dc(), brush);
  EXPECT_FALSE(DeleteObject(brush)) << "a DC still paints with it";
  RECT r{0, 0, 4, 4};
  // Point (1, 1) lies inside the one-pixel outline of the default black pen, so it shows the brush
  // colour.
  EXPECT_TRUE(Rectangle(canvas.dc(), r.left, r.top, r.right, r.bottom));
  EXPECT_EQ(canvas.At(1, 1), RGB(10, 20, 30)) << "the refused delete left the brush working";
  SelectObject(canvas.dc(), old);
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(GdiObjects, DestroyingADcReleasesItsSelections) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 1, 1));
  {
    Canvas canvas;
    // The pen is still selected when the canvas goes out of scope. The delete after the block
    // succeeds only if the end of the device context let go of it.
    SelectObject(canvas.dc(), pen);
  }
  EXPECT_TRUE(DeleteObject(pen));
}

TEST(GdiObjects, FontKeepsItsLogFontAndNameIsAlwaysTerminated) {
  LOGFONT lf;
  lf.lfHeight = -13;
  lf.lfWeight = FW_BOLD;
  lf.lfItalic = 1;
  for (int i = 0; i < LF_FACESIZE; ++i) lf.lfFaceName[i] = u'A';   // no terminator
  HFONT font = CreateFontIndirect(&lf);
  ASSERT_NE(font, nullptr);
  LOGFONT back;
  ASSERT_EQ(GetObject(font, sizeof back, &back), static_cast<int>(sizeof(LOGFONT)));
  EXPECT_EQ(back.lfHeight, -13);
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  EXPECT_EQ(back.lfItalic, 1);
  // Only the last character gives way to the terminator; the one before it is kept.
  EXPECT_EQ(back.lfFaceName[LF_FACESIZE - 1], 0);
  EXPECT_EQ(back.lfFaceName[LF_FACESIZE - 2], u'A');
  // Without a buffer, GetObject returns the size the record needs.
  EXPECT_EQ(GetObject(font, 0, nullptr), static_cast<int>(sizeof(LOGFONT)));
  EXPECT_EQ(GetObject(font, 8, &back), 8) << "a short buffer gets what fits";
  EXPECT_EQ(GetObjectType(font), OBJ_FONT);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);
}

TEST(GdiObjects, SystemFontFollowsTheDpi) {
  device::Settings& s = device::CurrentSettings();
  const int savedDpi = s.dpiY;
  struct Case {
    int dpi;
    // The heights match 9 points: 9 * 96 / 72 = 12, 9 * 128 / 72 = 16 and 9 * 192 / 72 = 24. A
    // negative height means character height and not cell height.
    LONG height;
  } cases[] = {{96, -12}, {128, -16}, {192, -24}};
  for (const Case& c : cases) {
    s.dpiY = c.dpi;
    LOGFONT lf;
    ASSERT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfHeight, c.height) << c.dpi;
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"MS Shell Dlg");
  }
  s.dpiY = savedDpi;
}

TEST(GdiObjects, PensRefuseUnknownStylesAndKeepTheirWidth) {
  EXPECT_EQ(CreatePen(3, 1, 0), nullptr);
  HPEN dash = CreatePen(PS_DASH, 0, RGB(1, 2, 3));
  ASSERT_NE(dash, nullptr);
  LOGPEN lp;
  GetObject(dash, sizeof lp, &lp);
  // The pen width is held in the x part of a point.
  EXPECT_EQ(lp.lopnWidth.x, 1) << "width 0 draws one pixel";
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  DeleteObject(dash);
}

TEST(GdiDeviceContext, CapabilitiesComeFromTheDeviceSettings) {
  device::Settings& s = device::CurrentSettings();
  // This is a full copy, because s refers to the shared settings and four of their fields change
  // below.
  device::Settings saved = s;
  // The four values all differ, so a mix-up of the axes, or of resolution and size, would show.
  s.dpiX = 128;
  s.dpiY = 192;
  s.screenWidth = 480;
  s.screenHeight = 640;
  Canvas canvas;
  EXPECT_EQ(GetDeviceCaps(canvas.dc(), LOGPIXELSX), 128);
  EXPECT_EQ(GetDeviceCaps(canvas.dc(), LOGPIXELSY), 192);
  EXPECT_EQ(GetDeviceCaps(canvas.dc(), HORZRES), 480);
  EXPECT_EQ(GetDeviceCaps(canvas.dc(), VERTRES), 640);
  EXPECT_EQ(GetDeviceCaps(canvas.dc(), BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(canvas.dc(), PLANES), 1);
  s = saved;
}

TEST(GdiDeviceContext, StaleDcFailsEveryCall) {
  gdi::Framebuffer fb(4, 4);
  HDC dc = gdi::CreateSurfaceDC(&fb, POINT{0, 0}, {RECT{0, 0, 4, 4}});
  // The framebuffer outlives its device context, so only the handle is dead in the calls that
  // follow.
  gdi::DestroySurfaceDC(dc);
  SetLastError(0);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), nullptr);
  RECT r{0, 0, 4, 4};
  EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  EXPECT_FALSE(Rectangle(dc, 0, 0, 4, 4));
  // Failure needs CLR_INVALID here, because 0 is a valid previous colour, namely black.
  EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
  EXPECT_EQ(fb.At(0, 0), 0u) << "nothing drawn";
  gdi::DestroySurfaceDC(dc);   // twice: harmless
}

TEST(GdiDeviceContext, SaveAndRestoreBringBackColoursAndObjects) {
  Canvas canvas;
  HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
  SetTextColor(canvas.dc(), RGB(5, 5, 5));
  // SaveDC returns the depth of the saved state, starting at 1.
  int level = SaveDC(canvas.dc());
  EXPECT_EQ(level, 1);
  SetTextColor(canvas.dc(), RGB(6, 6, 6));
  SelectObject(canvas.dc(), brush);
  SetBkMode(canvas.dc(), TRANSPARENT);
  // The argument -1 restores the most recently saved state and takes it off the stack, so the same
  // call fails at the end.
  EXPECT_TRUE(RestoreDC(canvas.dc(), -1));
  EXPECT_EQ(GetTextColor(canvas.dc()), RGB(5, 5, 5));
  EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(brush)) << "restoring deselected it";
  EXPECT_FALSE(RestoreDC(canvas.dc(), -1)) << "nothing left to restore";
}

TEST(GdiDeviceContext, SetterReturnsThePreviousValue) {
  Canvas canvas;
  EXPECT_EQ(SetTextColor(canvas.dc(), RGB(1, 2, 3)), RGB(0, 0, 0));
  EXPECT_EQ(SetTextColor(canvas.dc(), RGB(4, 5, 6)), RGB(1, 2, 3));
  EXPECT_EQ(SetBkColor(canvas.dc(), RGB(7, 8, 9)), RGB(255, 255, 255));
  EXPECT_EQ(SetBkMode(canvas.dc(), TRANSPARENT), OPAQUE);
  // Returning 0 can't be mistaken for a previous mode, since TRANSPARENT is 1 and OPAQUE is 2. The
  // refused call also leaves the current mode as it was.
  EXPECT_EQ(SetBkMode(canvas.dc(), 7), 0) << "an unknown mode is refused";
  EXPECT_EQ(GetBkMode(canvas.dc()), TRANSPARENT);
}

}  // namespace
