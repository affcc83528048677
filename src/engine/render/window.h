#pragma once
// The game's window with its OpenGL 3.3 core context. One per process; the GL renderer and the
// GUI painter draw into the open one.
#include <memory>
#include <string>

#include "engine/input/screen.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullScreen = false;  // exclusive full screen at width × height
  bool vsync = true;
  bool hidden = false;      // for screenshots: nothing shows on the desktop
  std::string title = "Yulefire";
  std::string shaderDir;    // assets/shaders
};

class Window {
 public:
  // Opens the window; on failure returns nullptr and says why in `error` (no display, no
  // OpenGL 3.3 context), suggesting the headless mode.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
  // The open window, or nullptr.
  static Window* Current();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }
  const WindowOptions& options() const { return options_; }
  // Size of the drawable area in pixels.
  int width() const;
  int height() const;
  // Carries out a resolution or mode change the game asked the Screen for.
  void Apply(const ScreenRequest& request);
  FullScreenMode mode() const { return mode_; }
  std::vector<Resolution> DisplayModes() const;
  void Present();

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  WindowOptions options_;
  FullScreenMode mode_ = FullScreenMode::Windowed;
};

}  // namespace engine
