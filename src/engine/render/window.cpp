/*
 * Opens an SDL window with an OpenGL context and works out which part of its pixels the game draws
 * in. Open either hands back a window whose context is current and whose GL functions are loaded,
 * or undoes its steps and returns null with a reason. UseGameArea and ReportTo both take the area
 * from AreaOf, so the viewport and the size the Screen hears of agree. Screen requests come in
 * through Apply, and Present ends a frame by swapping the buffers.
 */
#include "engine/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/gl_api.h"

namespace engine {
namespace {

// One window per process: the GL functions it loads and the GUI context it serves are the
// process's. Kept only to refuse a second one; a world finds its window through ShowWorldIn.
const Window* g_open = nullptr;

struct WorldWindowState {
  Window* window = nullptr;
};

#ifdef __EMSCRIPTEN__
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif

// SDL falls back to these where it finds no display: they run, but the player sees nothing.
bool ShowsNoWindow(const char* driver) {
  // SDL gives null while no video driver is running, and a std::string must not be built from
  // null.
  const std::string name = driver ? driver : "";
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

void AskForContext(bool gles) {
  // Clears what an earlier attempt asked for. SDL reads these attributes when the window and
  // context are made, so this must run before SDL_CreateWindow.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  const std::string hint = "\nRun with --headless to play without a window.";
  auto fail = [&](const std::string& what) {
    if (error) *error = what + hint;
    return nullptr;
  };
  if (g_open) {
    if (error) *error = "a window is already open";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("cannot open a window (no display?): ") + SDL_GetError());
  if (const char* driver = SDL_GetCurrentVideoDriver(); ShowsNoWindow(driver)) {
    // SDL counts the starts of a subsystem, so each way out after the successful init gives back
    // exactly one; in an opened window the destructor does it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(std::string("no display to show the window on (SDL picked its '") + driver +
                "' video driver, which shows nothing)");
  }
  // A phone holds the game in landscape, either way up.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  // Desktop core first unless ES is asked for; where the core context cannot be had, the window
  // is made again for ES (some drivers fix the context kind when the window is made).
  SDL_Window* w = nullptr;
  SDL_GLContext ctx = nullptr;
  // A browser's WebGL 2 is OpenGL ES 3.0; there is nothing else to try.
  bool gles = options.gles || kBrowser;
  std::string why;
  // Without a request for ES the first pass tries 3.3 core and the second ES 3.0; when ES is
  // wanted from the start, one failed pass ends the loop. The reasons for both failures gather in
  // `why`.
  for (int attempt = 0; attempt < 2 && !ctx; ++attempt) {
    AskForContext(gles);
    w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, flags);
    if (!w) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return fail(std::string("cannot create the window: ") + SDL_GetError());
    }
    ctx = SDL_GL_CreateContext(w);
    if (ctx) break;
    why += std::string(why.empty() ? "" : "; ") + (gles ? "OpenGL ES 3.0: " : "OpenGL 3.3 core: ") + SDL_GetError();
    SDL_DestroyWindow(w);
    w = nullptr;
    if (gles) break;  // ES was the last resort
    gles = true;
  }
  if (!ctx) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("cannot get an OpenGL 3.3 core or OpenGL ES 3.0 context (" + why + ")");
  }
  // The context has to be current before the GL functions are loaded, and they must be loaded
  // before glGetString below.
  SDL_GL_MakeCurrent(w, ctx);
  std::string missing;
  if (!gl::LoadFunctions(&missing)) {
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(missing);
  }
  std::unique_ptr<Window> window(new Window());
  window->window_ = w;
  window->context_ = ctx;
  window->options_ = options;
  // Needs options_ already filled in, since it reads options_.vsync, and a current context, since
  // the swap interval belongs to that.
  window->SetVerticalSync(true);
  window->gles_ = gles;
  const GLubyte* version = glGetString(GL_VERSION);
  window->glVersion_ = version ? reinterpret_cast<const char*>(version) : "";
  // Warns only when ES was a fallback, not when it was asked for or is all a browser has.
  if (gles && !options.gles && !kBrowser) Log::Warning("no OpenGL 3.3 core context here; drawing with " + window->glVersion_);
  window->mode_ = options.fullScreen ? FullScreenMode::ExclusiveFullScreen : FullScreenMode::Windowed;
  g_open = window.get();
  return window;
}

// The world keeps a plain pointer and does not own the window, so the window must outlive every
// use through WorldWindow. A later call replaces the earlier window.
void ShowWorldIn(World& world, Window& window) { world.Local<WorldWindowState>().window = &window; }

Window* WorldWindow(const World& world) {
  const auto* state = world.FindLocal<WorldWindowState>();
  return state ? state->window : nullptr;
}

// Takes things down in the reverse order of Open: the context, then its window, then the video
// subsystem both rely on.
Window::~Window() {
  if (g_open == this) g_open = nullptr;
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

Window::Area Window::AreaOf(int w, int h) {
  // The narrowest shape the game's layouts are made for: 4:3.
  if (w <= 0 || h <= 0 || 3 * w >= 4 * h) return {0, 0, w, h};
  // A 600 by 900 drawable gets a band 450 high, starting 225 rows from the top. The floor of 1
  // matters at width 1, where 3 / 4 rounds down to 0.
  const int bandHeight = std::max(1, w * 3 / 4);
  return {0, (h - bandHeight) / 2, w, bandHeight};
}

Window::Area Window::area() const { return AreaOf(drawableWidth(), drawableHeight()); }

void Window::SetVerticalSync(bool on) {
  // Options opened without vsync win: a later request to turn it on leaves it off.
  verticalSync_ = on && options_.vsync;
#ifndef __EMSCRIPTEN__
  // Adaptive vsync where offered, else plain vsync; a driver without either runs free. (In a
  // browser the page's animation frames are the display's pace: engine/render/frame_loop.h.)
  if (verticalSync_ && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!verticalSync_) SDL_GL_SetSwapInterval(0);
#endif
}

// Asks SDL instead of reading mode_. The desktop full-screen flag contains this bit too, so both
// kinds of full screen count.
bool Window::fullScreenNow() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::UseGameArea() {
  const int dw = drawableWidth(), dh = drawableHeight();
  const Area a = AreaOf(dw, dh);
  // glClear obeys the scissor box, so one left on from the previous frame would keep the bars
  // beside the game area from being cleared.
  glDisable(GL_SCISSOR_TEST);
  if (a.width == dw && a.height == dh) {
    glViewport(0, 0, dw, dh);
    return;
  }
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // With 901 rows and a band of 450 at top 225, this gives 226: the odd row falls below the band.
  const int bottom = dh - a.top - a.height;  // GL counts rows from the bottom
  glViewport(a.left, bottom, a.width, a.height);
  // The viewport does not limit glClear; the scissor box keeps later clears inside the band and
  // the bars black.
  glEnable(GL_SCISSOR_TEST);
  glScissor(a.left, bottom, a.width, a.height);
}

float Window::density() const {
  constexpr float kReferenceDpi = 96;
  float dpi = options_.dpi;
  // Written as a negation so that a NaN also falls through to the display's own figure.
  if (!(dpi > 0)) {
    float diagonal = 0;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0 && diagonal > 0) dpi = diagonal;
  }
  if (dpi > 0) return dpi / kReferenceDpi;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const float ratio = ww > 0 ? float(drawableWidth()) / float(ww) : 1.0f;
  // The last resort is drawable pixels per window unit: 2560 over 1280 gives 2. A ratio of 1 or
  // less tells nothing about the density, and the result is 0.
  return ratio > 1 ? ratio : 0;
}

void Window::ReportTo(Screen& screen) const {
  const int dw = drawableWidth(), dh = drawableHeight();
  const Area a = AreaOf(dw, dh);
  // The size is reported only when it differs from what the screen holds, while placement and
  // density go out on each call.
  if (screen.width() != a.width || screen.height() != a.height) screen.ReportSize(a.width, a.height);
  screen.ReportPlacement(dw, dh, a.left, a.top);
  screen.ReportDensity(density());
}

void Window::Apply(const ScreenRequest& request) {
  // A width or height of zero or less keeps the present drawable size, and neither goes below 64.
  const int w = std::max(64, request.width > 0 ? request.width : drawableWidth());
  const int h = std::max(64, request.height > 0 ? request.height : drawableHeight());
  if (request.mode == FullScreenMode::ExclusiveFullScreen) {
    SDL_DisplayMode wanted{SDL_PIXELFORMAT_UNKNOWN, w, h, 0, nullptr}, closest;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    // The display mode is chosen before the switch, because SDL uses the window's stored mode when
    // it enters exclusive full screen. mode_ changes only if SDL accepts the switch.
    if (SDL_GetClosestDisplayMode(display, &wanted, &closest)) SDL_SetWindowDisplayMode(window_, &closest);
    SDL_SetWindowSize(window_, w, h);
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0) mode_ = FullScreenMode::ExclusiveFullScreen;
  } else if (request.mode == FullScreenMode::FullScreenWindow) {
    // Takes the desktop's resolution, so the requested size plays no part here.
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) mode_ = FullScreenMode::FullScreenWindow;
  } else {
    // Full screen is left first, so that the new size applies to an ordinary window.
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, w, h);
    if (request.mode == FullScreenMode::MaximizedWindow) SDL_MaximizeWindow(window_);
    mode_ = request.mode;
  }
}

std::vector<Resolution> Window::DisplayModes() const {
  std::vector<Resolution> out;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
    // SDL reports a refresh rate of 0 when it does not know it; 60 stands in. SDL also lists modes
    // that differ only in pixel format, which would look like duplicates here.
    Resolution r{m.w, m.h, m.refresh_rate ? m.refresh_rate : 60};
    const bool seen = std::any_of(out.begin(), out.end(), [&](const Resolution& o) {
      return o.width == r.width && o.height == r.height && o.refreshRate == r.refreshRate;
    });
    if (!seen) out.push_back(r);
  }
  return out;
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
