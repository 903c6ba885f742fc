#include "platform/device/sdl_front_end.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/api/user.h"
#include "platform/core/core.h"
#include "platform/device/pictures_folder.h"
#include "platform/device/window_icon.h"
#include "platform/kernel/wide_text.h"

namespace device {

struct SdlFrontEnd::State {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  int startScale = 1;
  bool stylusDown = false;
  // The window kept the last key down for itself (Ctrl+plus): the text event
  // SDL may send for that key is not typing either.
  bool swallowText = false;
  std::function<bool()> onIdle;
  std::function<std::u16string()> activeTitle;
  std::function<void()> onRequest;
  std::string title;
};

namespace {

// SDL2 is loaded only when a window is asked for: a headless run never
// maps SDL2 and the libraries it pulls in. Its header gives the types; the
// functions come from the library at run time.
struct SdlFunctions {
  decltype(&::SDL_CreateRGBSurfaceWithFormatFrom) CreateRGBSurfaceWithFormatFrom = nullptr;
  decltype(&::SDL_CreateRenderer) CreateRenderer = nullptr;
  decltype(&::SDL_CreateTexture) CreateTexture = nullptr;
  decltype(&::SDL_CreateWindow) CreateWindow = nullptr;
  decltype(&::SDL_DestroyRenderer) DestroyRenderer = nullptr;
  decltype(&::SDL_DestroyTexture) DestroyTexture = nullptr;
  decltype(&::SDL_DestroyWindow) DestroyWindow = nullptr;
  decltype(&::SDL_FreeSurface) FreeSurface = nullptr;
  decltype(&::SDL_GetCurrentVideoDriver) GetCurrentVideoDriver = nullptr;
  decltype(&::SDL_GetDisplayUsableBounds) GetDisplayUsableBounds = nullptr;
  decltype(&::SDL_GetWindowDisplayIndex) GetWindowDisplayIndex = nullptr;
  decltype(&::SDL_GetError) GetError = nullptr;
  decltype(&::SDL_GetWindowFlags) GetWindowFlags = nullptr;
  decltype(&::SDL_GetWindowSize) GetWindowSize = nullptr;
  decltype(&::SDL_Init) Init = nullptr;
  decltype(&::SDL_PollEvent) PollEvent = nullptr;
  decltype(&::SDL_PushEvent) PushEvent = nullptr;
  decltype(&::SDL_Quit) Quit = nullptr;
  decltype(&::SDL_RaiseWindow) RaiseWindow = nullptr;
  decltype(&::SDL_RenderClear) RenderClear = nullptr;
  decltype(&::SDL_RenderCopy) RenderCopy = nullptr;
  decltype(&::SDL_RenderPresent) RenderPresent = nullptr;
  decltype(&::SDL_RenderSetIntegerScale) RenderSetIntegerScale = nullptr;
  decltype(&::SDL_RenderSetLogicalSize) RenderSetLogicalSize = nullptr;
  decltype(&::SDL_SetHint) SetHint = nullptr;
  decltype(&::SDL_RestoreWindow) RestoreWindow = nullptr;
  decltype(&::SDL_SetRenderDrawColor) SetRenderDrawColor = nullptr;
  decltype(&::SDL_SetWindowIcon) SetWindowIcon = nullptr;
  decltype(&::SDL_SetWindowMinimumSize) SetWindowMinimumSize = nullptr;
  decltype(&::SDL_SetWindowSize) SetWindowSize = nullptr;
  decltype(&::SDL_SetWindowTitle) SetWindowTitle = nullptr;
  decltype(&::SDL_ShowSimpleMessageBox) ShowSimpleMessageBox = nullptr;
  decltype(&::SDL_StartTextInput) StartTextInput = nullptr;
  decltype(&::SDL_UpdateTexture) UpdateTexture = nullptr;
  decltype(&::SDL_WaitEvent) WaitEvent = nullptr;
  decltype(&::SDL_WaitEventTimeout) WaitEventTimeout = nullptr;
};

SdlFunctions& Sdl() {
  static SdlFunctions functions;
  return functions;
}

template <typename F>
bool Resolve(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(library, name));
  return out != nullptr;
}

bool ResolveAll(void* library, SdlFunctions& sdl) {
  if (!Resolve(library, "SDL_CreateRGBSurfaceWithFormatFrom", sdl.CreateRGBSurfaceWithFormatFrom)) return false;
  if (!Resolve(library, "SDL_CreateRenderer", sdl.CreateRenderer)) return false;
  if (!Resolve(library, "SDL_CreateTexture", sdl.CreateTexture)) return false;
  if (!Resolve(library, "SDL_CreateWindow", sdl.CreateWindow)) return false;
  if (!Resolve(library, "SDL_DestroyRenderer", sdl.DestroyRenderer)) return false;
  if (!Resolve(library, "SDL_DestroyTexture", sdl.DestroyTexture)) return false;
  if (!Resolve(library, "SDL_DestroyWindow", sdl.DestroyWindow)) return false;
  if (!Resolve(library, "SDL_FreeSurface", sdl.FreeSurface)) return false;
  if (!Resolve(library, "SDL_GetCurrentVideoDriver", sdl.GetCurrentVideoDriver)) return false;
  if (!Resolve(library, "SDL_GetDisplayUsableBounds", sdl.GetDisplayUsableBounds)) return false;
  if (!Resolve(library, "SDL_GetWindowDisplayIndex", sdl.GetWindowDisplayIndex)) return false;
  if (!Resolve(library, "SDL_GetError", sdl.GetError)) return false;
  if (!Resolve(library, "SDL_GetWindowFlags", sdl.GetWindowFlags)) return false;
  if (!Resolve(library, "SDL_GetWindowSize", sdl.GetWindowSize)) return false;
  if (!Resolve(library, "SDL_Init", sdl.Init)) return false;
  if (!Resolve(library, "SDL_PollEvent", sdl.PollEvent)) return false;
  if (!Resolve(library, "SDL_PushEvent", sdl.PushEvent)) return false;
  if (!Resolve(library, "SDL_Quit", sdl.Quit)) return false;
  if (!Resolve(library, "SDL_RaiseWindow", sdl.RaiseWindow)) return false;
  if (!Resolve(library, "SDL_RenderClear", sdl.RenderClear)) return false;
  if (!Resolve(library, "SDL_RenderCopy", sdl.RenderCopy)) return false;
  if (!Resolve(library, "SDL_RenderPresent", sdl.RenderPresent)) return false;
  if (!Resolve(library, "SDL_RenderSetIntegerScale", sdl.RenderSetIntegerScale)) return false;
  if (!Resolve(library, "SDL_RenderSetLogicalSize", sdl.RenderSetLogicalSize)) return false;
  if (!Resolve(library, "SDL_SetHint", sdl.SetHint)) return false;
  if (!Resolve(library, "SDL_RestoreWindow", sdl.RestoreWindow)) return false;
  if (!Resolve(library, "SDL_SetRenderDrawColor", sdl.SetRenderDrawColor)) return false;
  if (!Resolve(library, "SDL_SetWindowIcon", sdl.SetWindowIcon)) return false;
  if (!Resolve(library, "SDL_SetWindowMinimumSize", sdl.SetWindowMinimumSize)) return false;
  if (!Resolve(library, "SDL_SetWindowSize", sdl.SetWindowSize)) return false;
  if (!Resolve(library, "SDL_SetWindowTitle", sdl.SetWindowTitle)) return false;
  if (!Resolve(library, "SDL_ShowSimpleMessageBox", sdl.ShowSimpleMessageBox)) return false;
  if (!Resolve(library, "SDL_StartTextInput", sdl.StartTextInput)) return false;
  if (!Resolve(library, "SDL_UpdateTexture", sdl.UpdateTexture)) return false;
  if (!Resolve(library, "SDL_WaitEvent", sdl.WaitEvent)) return false;
  if (!Resolve(library, "SDL_WaitEventTimeout", sdl.WaitEventTimeout)) return false;
  return true;
}

// Loads SDL2 once for the process (it stays loaded); false with a reason.
bool LoadSdl(std::string& error) {
  static void* library = nullptr;
  if (library != nullptr) return true;
  void* opened = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (opened == nullptr) {
    const char* reason = dlerror();
    error = std::string("cannot load SDL2: ") + (reason != nullptr ? reason : "not found");
    return false;
  }
  SdlFunctions& sdl = Sdl();
  if (!ResolveAll(opened, sdl)) {
    error = "cannot load SDL2: a function is missing";
    dlclose(opened);
    return false;
  }
  library = opened;
  return true;
}

constexpr int kMaxScale = 16;

// The hardware keys; printable keys arrive as text input instead, but for
// Space, which presses the focused button as a key (its character then comes
// from the key, not from the text input).
UINT VirtualKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_F1: return VK_F1;
    case SDLK_F2: return VK_F2;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_TAB: return VK_TAB;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    default: return 0;
  }
}

void Redraw(SdlFrontEnd::State& s) {
  Sdl().SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  Sdl().RenderClear(s.renderer);
  Sdl().RenderCopy(s.renderer, s.texture, nullptr, nullptr);
  Sdl().RenderPresent(s.renderer);
}

// The whole zoom the window shows the screen at now.
int CurrentScale(const SdlFrontEnd::State& s) {
  int w = 0, h = 0;
  Sdl().GetWindowSize(s.window, &w, &h);
  return std::clamp(std::min(w / s.width, h / s.height), 1, kMaxScale);
}

// The largest zoom whose window fits the desktop's work area (at least 1).
int LargestFittingScale(const SdlFrontEnd::State& s) {
  SDL_Rect usable{};
  const int display = Sdl().GetWindowDisplayIndex(s.window);
  if (display < 0 || Sdl().GetDisplayUsableBounds(display, &usable) != 0) return kMaxScale;
  return std::clamp(std::min(usable.w / s.width, usable.h / s.height), 1, kMaxScale);
}

void SetScale(SdlFrontEnd::State& s, int scale) {
  scale = std::clamp(scale, 1, LargestFittingScale(s));
  Sdl().SetWindowSize(s.window, s.width * scale, s.height * scale);
}

// A window at least the screen's size shows it at a whole zoom; a smaller
// one (a window manager may shrink it below its minimum) shows the whole
// screen scaled down rather than its cropped middle.
void FitScreenToWindow(SdlFrontEnd::State& s) {
  int w = 0, h = 0;
  Sdl().GetWindowSize(s.window, &w, &h);
  Sdl().RenderSetIntegerScale(s.renderer, w >= s.width && h >= s.height ? SDL_TRUE : SDL_FALSE);
}

// Under X, a window destroyed by another client (xdotool windowclose, a
// window manager's forced close) makes every later request on it fail; the
// default handler of those errors ends the process with status 1. The
// device's handler asks for an orderly shutdown instead, and a lost
// connection to the display ends the device at once with status 0 (Xlib
// ends the process when that handler returns; the device's files are
// written as they change, so nothing is lost).
using XErrorHandlerFn = int (*)(void*, void*);
using XIOErrorHandlerFn = int (*)(void*);

int OnXError(void*, void*) {
  core::RequestShutdown();
  return 0;
}

int OnXConnectionLost(void*) {
  std::fflush(nullptr);
  std::_Exit(0);
}

void HandleXErrors() {
  const char* driver = Sdl().GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
  // SDL has loaded the X library by now; only handlers are set in it.
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  using SetError = XErrorHandlerFn (*)(XErrorHandlerFn);
  using SetIOError = XIOErrorHandlerFn (*)(XIOErrorHandlerFn);
  auto setError = reinterpret_cast<SetError>(dlsym(x11, "XSetErrorHandler"));
  auto setIOError = reinterpret_cast<SetIOError>(dlsym(x11, "XSetIOErrorHandler"));
  if (setError != nullptr) setError(OnXError);
  if (setIOError != nullptr) setIOError(OnXConnectionLost);
}

void SaveScreenshot() {
  std::string path, error;
  if (SaveScreenshotToPictures(core::ScreenFramebuffer(), path, error)) {
    std::fprintf(stderr, "pocketpc: screenshot saved as %s\n", path.c_str());
  } else {
    std::fprintf(stderr, "pocketpc: no screenshot: %s\n", error.c_str());
  }
}

// Keys the window keeps for itself; true when the key was one of them.
bool HandleWindowKey(SdlFrontEnd::State& s, const SDL_KeyboardEvent& key) {
  if (key.type != SDL_KEYDOWN) {
    return key.keysym.sym == SDLK_F12 || ((key.keysym.mod & KMOD_CTRL) != 0 &&
                                          (key.keysym.sym == SDLK_EQUALS || key.keysym.sym == SDLK_PLUS ||
                                           key.keysym.sym == SDLK_KP_PLUS || key.keysym.sym == SDLK_MINUS ||
                                           key.keysym.sym == SDLK_KP_MINUS || key.keysym.sym == SDLK_0));
  }
  if (key.keysym.sym == SDLK_F12) {
    if (key.repeat == 0) SaveScreenshot();
    return true;
  }
  if ((key.keysym.mod & KMOD_CTRL) == 0) return false;
  switch (key.keysym.sym) {
    case SDLK_EQUALS:
    case SDLK_PLUS:
    case SDLK_KP_PLUS: SetScale(s, CurrentScale(s) + 1); return true;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: SetScale(s, CurrentScale(s) - 1); return true;
    case SDLK_0: SetScale(s, s.startScale); return true;
    default: return false;
  }
}

void UpdateTitle(SdlFrontEnd::State& s) {
  if (!s.activeTitle) return;
  std::string title = WindowTitle(s.activeTitle());
  if (title == s.title) return;
  s.title = std::move(title);
  Sdl().SetWindowTitle(s.window, s.title.c_str());
}

// A display SDL can open: one named by the environment. Without it SDL
// would try its drivers one by one, and a failing one prints its own
// complaint ("XDG_RUNTIME_DIR is invalid") before ours.
bool DisplayNamed() {
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// The window's class (X11 WM_CLASS, the Wayland app id): what a dock
// matches against the desktop entry's StartupWMClass. A class the user set
// for SDL is kept.
void SetWindowClass(const std::string& windowClass) {
  setenv("SDL_VIDEO_X11_WMCLASS", windowClass.c_str(), 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass.c_str(), 0);
  Sdl().SetHint(SDL_HINT_APP_NAME, windowClass.c_str());
}

// The calendar's icon as the window's (_NET_WM_ICON on X11).
void SetIcon(SDL_Window* window) {
  const WindowIconPixels icon = DeviceWindowIcon();
  // The pixels are 0xAARRGGBB words: SDL's ARGB8888. SDL copies them.
  SDL_Surface* surface = Sdl().CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(icon.argb), icon.size, icon.size, 32, icon.size * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  Sdl().SetWindowIcon(window, surface);
  Sdl().FreeSurface(surface);
}

// The event a request of another start wakes the window's wait with.
constexpr Uint32 kRequestEvent = SDL_USEREVENT;

}  // namespace

bool ShowDesktopMessage(const std::string& title, const std::string& text) {
  std::string error;
  if (!DisplayNamed() || !LoadSdl(error)) return false;
  return Sdl().ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

std::string WindowTitle(const std::u16string& programTitle) {
  return programTitle.empty() ? std::string("Pocket PC") : kernel::Utf16ToUtf8(programTitle) + " - Pocket PC";
}

SdlFrontEnd::SdlFrontEnd(std::unique_ptr<State> state) : m_state(std::move(state)) {}

SdlFrontEnd::~SdlFrontEnd() {
  if (m_state->texture) Sdl().DestroyTexture(m_state->texture);
  if (m_state->renderer) Sdl().DestroyRenderer(m_state->renderer);
  if (m_state->window) Sdl().DestroyWindow(m_state->window);
  // Under X, SDL's teardown puts the default error handler back before it
  // closes the connection, so the errors still queued for a window another
  // client destroyed would end the process with status 1; the connection
  // closes with the process instead.
  const char* driver = Sdl().GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) Sdl().Quit();
}

std::unique_ptr<SdlFrontEnd> SdlFrontEnd::Open(int screenWidth, int screenHeight, int scale,
                                               const std::string& windowClass, std::string& error) {
  if (!DisplayNamed()) {
    error = kNoDisplayMessage;
    return nullptr;
  }
  if (!LoadSdl(error)) return nullptr;
  SetWindowClass(windowClass);
  // The device draws every pixel itself: frames go to the window through
  // SDL's software renderer and the window system's shared memory, with no
  // GPU driver loaded (which would also leave a shader cache behind).
  Sdl().SetHint(SDL_HINT_RENDER_DRIVER, "software");
  Sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Every click is a tap, the one that activates the window too: by default
  // SDL drops a click that comes within a few milliseconds of the window
  // taking the focus, so a user's first tap on a window that was not active
  // would be lost.
  Sdl().SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (Sdl().Init(SDL_INIT_VIDEO) != 0) {
    error = kNoDisplayMessage;
    return nullptr;
  }
  // Without a display SDL falls back to drivers that show nothing; a window
  // no one can see would wait for input for ever. Only a driver asked for by
  // name (SDL_VIDEODRIVER) is taken as meant.
  const char* driver = Sdl().GetCurrentVideoDriver();
  const bool invisible = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && std::getenv("SDL_VIDEODRIVER") == nullptr) {
    Sdl().Quit();
    error = kNoDisplayMessage;
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->width = screenWidth;
  state->height = screenHeight;
  state->startScale = scale;
  state->title = WindowTitle(u"");
  std::unique_ptr<SdlFrontEnd> frontEnd(new SdlFrontEnd(std::move(state)));
  State& s = *frontEnd->m_state;
  s.window = Sdl().CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screenWidth * scale,
                              screenHeight * scale, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (s.window) {
    Sdl().SetWindowMinimumSize(s.window, screenWidth, screenHeight);
    SetIcon(s.window);
    s.renderer = Sdl().CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (s.renderer) {
    Sdl().SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A logical size makes SDL report mouse positions in screen pixels; the
    // integer scale keeps every device pixel the same size at any window size.
    Sdl().RenderSetLogicalSize(s.renderer, screenWidth, screenHeight);
    Sdl().RenderSetIntegerScale(s.renderer, SDL_TRUE);
    s.texture = Sdl().CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, screenWidth,
                                  screenHeight);
  }
  if (!s.texture) {
    error = std::string("cannot open the device window: ") + Sdl().GetError();
    return nullptr;
  }
  HandleXErrors();
  Sdl().StartTextInput();
  return frontEnd;
}

void SdlFrontEnd::Present(const gdi::Framebuffer& screen) {
  State& s = *m_state;
  if (screen.width != s.width || screen.height != s.height) return;
  // Framebuffer pixels are 0x00RRGGBB, exactly SDL's RGB888.
  Sdl().UpdateTexture(s.texture, nullptr, screen.pixels.data(), screen.width * 4);
  Redraw(s);
}

void SdlFrontEnd::SetIdleHook(std::function<bool()> onIdle) { m_state->onIdle = std::move(onIdle); }

void SdlFrontEnd::SetTitleSource(std::function<std::u16string()> activeTitle) {
  m_state->activeTitle = std::move(activeTitle);
}

void SdlFrontEnd::SetRequestHandler(std::function<void()> onRequest) { m_state->onRequest = std::move(onRequest); }

void SdlFrontEnd::WakeForRequest() {
  SDL_Event event = {};
  event.type = kRequestEvent;
  Sdl().PushEvent(&event);
}

void SdlFrontEnd::Raise() {
  State& s = *m_state;
  if ((Sdl().GetWindowFlags(s.window) & SDL_WINDOW_MINIMIZED) != 0) Sdl().RestoreWindow(s.window);
  Sdl().RaiseWindow(s.window);
}

void SdlFrontEnd::WaitForInput(std::int64_t msUntilNextTimer) {
  State& s = *m_state;
  if (s.onIdle && s.onIdle()) return;
  UpdateTitle(s);
  SDL_Event event;
  int got = msUntilNextTimer < 0
                ? Sdl().WaitEvent(&event)
                : Sdl().WaitEventTimeout(&event, static_cast<int>(std::min<std::int64_t>(msUntilNextTimer, INT_MAX)));
  // The clock runs by itself; a time-out just lets the due timer fire.
  while (got) {
    auto clampX = [&](int x) { return std::clamp(x, 0, s.width - 1); };
    auto clampY = [&](int y) { return std::clamp(y, 0, s.height - 1); };
    const bool swallowText = s.swallowText;
    s.swallowText = false;
    switch (event.type) {
      case SDL_QUIT:
        core::RequestShutdown();
        return;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
          s.stylusDown = true;
          core::InjectStylus(core::StylusAction::Down, clampX(event.button.x), clampY(event.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        if (s.stylusDown) core::InjectStylus(core::StylusAction::Move, clampX(event.motion.x), clampY(event.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && s.stylusDown) {
          s.stylusDown = false;
          core::InjectStylus(core::StylusAction::Up, clampX(event.button.x), clampY(event.button.y));
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (HandleWindowKey(s, event.key)) {
          s.swallowText = event.type == SDL_KEYDOWN;
          break;
        }
        if (UINT vk = VirtualKeyOf(event.key.keysym.sym)) {
          core::InjectKey(vk, event.type == SDL_KEYDOWN);
          s.swallowText = vk == VK_SPACE && event.type == SDL_KEYDOWN;
        }
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FitScreenToWindow(s);
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          Redraw(s);
        }
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          core::RequestShutdown();
          return;
        }
        break;
      case SDL_TEXTINPUT:
        if (swallowText) break;
        for (char16_t c : kernel::Utf8ToUtf16(event.text.text)) core::InjectChar(c);
        break;
      case kRequestEvent:
        if (s.onRequest) s.onRequest();
        break;
      default:
        break;
    }
    got = Sdl().PollEvent(&event);
  }
}

}  // namespace device
