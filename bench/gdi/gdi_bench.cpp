// Drawing speed on a 240 x 320 screen: the primitives one paint of the month
// view uses, and a whole grid of them.
#include <benchmark/benchmark.h>

#include "platform/api/gdi.h"
#include "platform/gdi/surface.h"

namespace {

// A blank screen in memory with a DC that draws into it. Members are initialised in declaration
// order, so fb must stay above dc, which takes its address; the destructor releases the DC while
// fb still exists.
struct Screen {
  gdi::Framebuffer fb{240, 320, 0xFFFFFF};
  HDC dc = gdi::CreateSurfaceDC(&fb, POINT{0, 0}, {RECT{0, 0, 240, 320}});
  ~Screen() { gdi::DestroySurfaceDC(dc); }
};

HFONT Font(LONG height, LONG weight) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  const char16_t face[] = u"MS Shell Dlg";
  for (int i = 0; face[i] != 0; ++i) lf.lfFaceName[i] = face[i];
  return CreateFontIndirect(&lf);
}

void BM_FillScreen(benchmark::State& state) {
  Screen s;
  RECT all{0, 0, 240, 320};
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  // Only the call is timed; the brush is made and freed outside the loop.
  for (auto _ : state) FillRect(s.dc, &all, brush);
  DeleteObject(brush);
}
BENCHMARK(BM_FillScreen);

void BM_Disc16(benchmark::State& state) {
  Screen s;
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 100, 100));
  HBRUSH brush = CreateSolidBrush(RGB(255, 100, 100));
  HGDIOBJ oldPen = SelectObject(s.dc, pen);
  HGDIOBJ oldBrush = SelectObject(s.dc, brush);
  // Right and bottom are exclusive, so the disc's box is 16 by 16 pixels.
  for (auto _ : state) Ellipse(s.dc, 100, 100, 116, 116);
  // The old objects go back first, because a pen or brush must not be deleted while a DC has it
  // selected.
  SelectObject(s.dc, oldPen);
  SelectObject(s.dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}
BENCHMARK(BM_Disc16);

void BM_GradientBand(benchmark::State& state) {
  Screen s;
  TRIVERTEX v[2];
  v[0].x = 28;
  v[0].y = 7;
  // Vertex channels are 16 bits wide: 244 * 255 = 62220 still fits below 65536.
  v[0].Red = 244 * 255;
  v[0].Green = 197 * 255;
  v[0].Blue = 210 * 255;
  v[1].x = 211;
  v[1].y = 31;
  v[1].Red = 227 * 255;
  v[1].Green = 109 * 255;
  v[1].Blue = 141 * 255;
  // Indexes into v: corner 0 is the upper left and corner 1 the lower right, a band of 183 by 24
  // pixels.
  GRADIENT_RECT mesh{0, 1};
  for (auto _ : state) GradientFill(s.dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}
BENCHMARK(BM_GradientBand);

void BM_DayNumberText(benchmark::State& state) {
  Screen s;
  HFONT font = Font(-12, FW_NORMAL);
  HGDIOBJ old = SelectObject(s.dc, font);
  SetBkMode(s.dc, TRANSPARENT);
  RECT cell{27, 60, 53, 78};
  for (auto _ : state) DrawText(s.dc, u"28", -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(s.dc, old);
  DeleteObject(font);
}
BENCHMARK(BM_DayNumberText);

// A month grid: 42 cells with a number each, a quarter shaded, a few discs.
void BM_MonthGrid(benchmark::State& state) {
  Screen s;
  HFONT font = Font(-12, FW_NORMAL);
  HBRUSH shade = CreateSolidBrush(RGB(255, 220, 230));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(230, 60, 90));
  HBRUSH red = CreateSolidBrush(RGB(230, 60, 90));
  HGDIOBJ oldFont = SelectObject(s.dc, font);
  HGDIOBJ oldPen = SelectObject(s.dc, pen);
  HGDIOBJ oldBrush = SelectObject(s.dc, red);
  SetBkMode(s.dc, TRANSPARENT);
  const char16_t* numbers[] = {u"1", u"12", u"23", u"30"};
  for (auto _ : state) {
    for (int i = 0; i < 42; ++i) {
      // Seven columns of 26 pixels and six rows of 18: the last cell, i = 41, has column 6 and row
      // 5, so it starts at (183, 150).
      LONG left = 27 + (i % 7) * 26;
      LONG top = 60 + (i / 7) * 18;
      RECT cell{left, top, left + 26, top + 18};
      // Shading comes before the disc and the number, which it would otherwise cover; cells 0 and
      // 36 get all three.
      if (i % 4 == 0) FillRect(s.dc, &cell, shade);
      // Insets of 5 and 1 centre a 16-pixel disc in the 26 by 18 cell.
      if (i % 9 == 0) Ellipse(s.dc, left + 5, top + 1, left + 21, top + 17);
      DrawText(s.dc, numbers[i % 4], -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }
  SelectObject(s.dc, oldFont);
  SelectObject(s.dc, oldPen);
  SelectObject(s.dc, oldBrush);
  DeleteObject(font);
  DeleteObject(shade);
  DeleteObject(pen);
  DeleteObject(red);
}
BENCHMARK(BM_MonthGrid);

}  // namespace
