#pragma once
// The game's window with its OpenGL context: desktop 3.3 core where the driver gives one, else
// OpenGL ES 3.0 (asked for outright with `gles`). One per process; the GL renderer and the GUI
// painter draw into the open one. A video driver that shows nothing (SDL's offscreen or dummy
// driver, picked where there is no display) is refused.
#include <memory>
#include <string>

#include "engine/input/screen.h"

struct SDL_Window;

namespace engine {

class World;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullScreen = false;  // exclusive full screen at width × height
  bool vsync = true;
  bool hidden = false;      // for screenshots: nothing shows on the desktop
  bool gles = false;        // OpenGL ES 3.0 even where a desktop context could be had
  float dpi = 0;            // the display's density when the system does not say it; 0: ask
  std::string title = "Yulefire";
  std::string shaderDir;    // assets/shaders
};

class Window {
 public:
  // Opens the window; on failure returns nullptr and says why in `error` (no display, a driver
  // that shows no window, neither context), suggesting the headless mode.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdlWindow() const { return window_; }
  // Whether the window is full screen now, as the window system says (for the state dump).
  bool fullScreenNow() const;
  void* glContext() const { return context_; }
  const WindowOptions& options() const { return options_; }
  // Whether the context is OpenGL ES (shaders then start with "#version 300 es").
  bool gles() const { return gles_; }
  // The driver's GL_VERSION text, e.g. "OpenGL ES 3.2 Mesa 22.3.6".
  const std::string& glVersion() const { return glVersion_; }
  // The game's area in drawable pixels. It is the whole window, except in a window taller than
  // a 4:3 landscape screen: the game is landscape, so it keeps the middle band of that shape and
  // the rest of the window shows black bars above and below (a phone is held in landscape).
  struct Area {
    int left = 0, top = 0;  // from the top-left corner
    int width = 0, height = 0;
  };
  Area area() const;
  static Area AreaOf(int drawableWidth, int drawableHeight);
  int width() const { return area().width; }
  int height() const { return area().height; }
  // The whole drawable surface, bars included.
  int drawableWidth() const;
  int drawableHeight() const;
  // Draws only into the game's area from now on (viewport and scissor), after painting any bars
  // black. The renderer calls it at the start of each frame.
  void UseGameArea();
  // Physical pixels per reference pixel (1/96 inch): from the given or the display's DPI, else
  // the drawable-to-window ratio of a high-density screen; 0 when nothing tells.
  float density() const;
  // Tells the screen the game's area: its size, where it sits in the window, the density.
  void ReportTo(Screen& screen) const;
  // Carries out a resolution or mode change the game asked the Screen for.
  void Apply(const ScreenRequest& request);
  FullScreenMode mode() const { return mode_; }
  std::vector<Resolution> DisplayModes() const;
  // Whether a frame waits for the display's refresh. Asking for it does nothing when the window
  // was opened without (--no-vsync, screenshots), which stays as asked.
  void SetVerticalSync(bool on);
  bool verticalSync() const { return verticalSync_; }
  void Present();

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  WindowOptions options_;
  bool gles_ = false;
  std::string glVersion_;
  FullScreenMode mode_ = FullScreenMode::Windowed;
  bool verticalSync_ = false;
};

// The window a world draws in, told to the world before its services are installed (the
// presentation picks the GL renderer and the GUI painter for it). A world told none draws with
// the null renderer.
void ShowWorldIn(World& world, Window& window);
Window* WorldWindow(const World& world);

}  // namespace engine
