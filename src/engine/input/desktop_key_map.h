#pragma once
// The desktop stand-ins for touch and on-screen controls: which keys and mouse buttons press
// which virtual buttons, and which keys push the movement stick. Key names are SDL's key names
// ("W", "Up", "Space", "Escape"); "MouseLeft", "MouseRight", "MouseMiddle" and "MouseWheel"
// name the mouse. docs/controls.md lists the defaults.
#include <string>
#include <vector>

namespace engine {

struct DesktopKeyBinding {
  std::string key;            // SDL key name or a mouse name
  std::string virtualButton;  // the virtual button it holds while down
  bool onlyWhilePlaying;      // ignored while the mouse is not captured (menus, pause)
};

struct DesktopKeyMap {
  std::vector<std::string> moveForward{"W", "Up"};
  std::vector<std::string> moveBack{"S", "Down"};
  std::vector<std::string> moveLeft{"A", "Left"};
  std::vector<std::string> moveRight{"D", "Right"};
  std::vector<DesktopKeyBinding> buttons{
      {"MouseLeft", "Fire", true},
      {"Space", "Jump", true},
      {"Escape", "Pause", false},
      {"Q", "SwitchWeapon", false},
      {"MouseWheel", "SwitchWeapon", false},
  };
  // Pixels of swipe per pixel of relative mouse motion.
  float mouseLookScale = 1.0f;
};

}  // namespace engine
