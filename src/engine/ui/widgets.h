#pragma once
// UI widgets. Each sits on an object with a RectTransform that places it on the screen; widgets
// of inactive objects are neither drawn nor clickable. A widget's change notification calls one
// bound component operation, as set in level data by four ordinary fields:
//   target (object), targetComponent (component type name; empty: the first component of the
//   target that has the operation), operation (its name) and argument (text converted to the
//   operation's argument kind; empty: a toggle, slider or dropdown passes its new value).
// After the operation, a notification may also hide and show other objects (`hides`, `shows`):
// a dialog's button that also closes the dialog behind it.
// The binding is checked when the level loads (an unknown operation, a missing target or an
// argument that does not fit is a load error naming the object and the field) and resolved to
// the component and operation once, not at every click.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/validation.h"
#include "engine/render/gui.h"

namespace engine {

// Placement in pixels: the parent's rectangle (the nearest ancestor RectTransform, else the
// screen) spans anchors 0..1 with y upwards; the widget's corners are the anchor points plus
// pixel offsets. Offsets are in reference pixels of a 1280 × 720 screen and scale with the
// screen (see UiSystem::ScaleFactor). The object's local scale x, y scales the rectangle
// about its pivot.
class RectTransform : public Component {
 public:
  static void Register();

  Vec3 anchorMin{0.5f, 0.5f, 0};
  Vec3 anchorMax{0.5f, 0.5f, 0};
  Vec3 offsetMin{-50, -15, 0};
  Vec3 offsetMax{50, 15, 0};
  Vec3 pivot{0.5f, 0.5f, 0};

  // The rectangle in screen pixels with y upwards: x, y is its bottom-left corner.
  Rect ScreenRect() const;
  // The same rectangle counted from the top-left corner, as the GUI pass draws.
  Rect GuiRect() const;
  // Moves the rectangle, keeping its size, so that its pivot stands at `screenPixels` (y
  // upwards). The rectangle is anchored to its parent's bottom-left corner from then on.
  void PlaceAt(Vec2 screenPixels);
};

// A bound notification: the fields every interactive widget shares.
class Notifier : public Component {
 public:
  ObjectHandle target;
  std::string targetComponent;
  std::string operation;
  std::string argument;
  bool interactable = true;
  std::vector<ObjectHandle> hides;  // deactivated after the operation
  std::vector<ObjectHandle> shows;  // then activated

  // The component and operation the binding names, found now; false with the field at fault
  // and a reason when there is none.
  struct Binding {
    Component* component = nullptr;
    int operation = -1;
    FieldValue argument;  // parsed `argument` (empty: the widget passes its value)
  };
  bool Resolve(Binding& out, std::string& field, std::string& problem) const;

 protected:
  // Calls the bound operation (`value` is passed when `argument` is empty), then hides and
  // shows the listed objects.
  void Notify(const FieldValue& value);
  template <class T>
  static void RegisterNotifier(Reflect<T>& r) {
    r.Field("target", &Notifier::target)
        .Field("targetComponent", &Notifier::targetComponent)
        .Field("operation", &Notifier::operation)
        .Field("argument", &Notifier::argument)
        .Field("interactable", &Notifier::interactable)
        .Field("hides", &Notifier::hides)
        .Field("shows", &Notifier::shows)
        .Validate([](const T& n, ValidationContext& ctx) { ValidateBinding(n, ctx); });
  }

 private:
  void CallBoundOperation(const FieldValue& value);
  static void ValidateBinding(const Notifier& n, ValidationContext& ctx);
  // The binding resolved for these settings (kept until one of them changes).
  ComponentHandle<Component> boundComponent_;
  int boundOperation_ = -1;
  FieldValue boundArgument_;
  ObjectHandle boundTarget_;
  std::string boundFor_;  // targetComponent + "." + operation + "(" + argument + ")"
};

class Text : public Component {
 public:
  static void Register();
  std::string text;
  float fontSize = 22;  // reference pixels
  Color color{0.12f, 0.20f, 0.32f, 1};
  std::string alignment = "center";  // "left", "center", "right"
  void SetText(std::string t) { text = std::move(t); }
};

class Button : public Notifier {
 public:
  static void Register();
  std::string label;  // drawn on the button (a child Text may be used instead)
  Color color{0.86f, 0.93f, 1.0f, 0.95f};
  // A named virtual button that clicks this one when it goes down while the button is shown
  // (on the desktop, Esc presses "Pause"; Q and the mouse wheel press "SwitchWeapon").
  std::string pressedBy;
  // A named virtual button held down while this button is pressed (the on-screen "Jump"):
  // the game sees it go down when the finger lands, not when it lifts.
  std::string holds;
  // A click: runs the notification (nothing when not interactable or not shown); a button that
  // holds a virtual button presses and releases it, so it goes down for one frame.
  void Click();
  // The painter's report of a press held on the button (only for a button that holds).
  void SetHeld(bool down);
  void OnDisable() { SetHeld(false); }

 private:
  bool held_ = false;
};

class Toggle : public Notifier {
 public:
  static void Register();
  bool isOn = false;
  std::string label;
  // Sets the state; a change runs the notification with the new state.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn = on; }
  void Click() { SetIsOn(!isOn); }  // what a press on the widget does
};

class Slider : public Notifier {
 public:
  static void Register();
  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  // Clamps (and rounds with wholeNumbers); a change runs the notification with the new value.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
};

class Dropdown : public Notifier {
 public:
  static void Register();
  int value = 0;  // index into options
  std::vector<std::string> options;
  // Clamps to the options; a change runs the notification with the new index.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  void SetOptions(std::vector<std::string> o);
  std::string selectedText() const;
};

class Image : public Component {
 public:
  static void Register();
  Color color{1, 1, 1, 1};
  // "" plain colour, "snowflake", "gamepad", "circle" (simple drawn icons); HUD feedback:
  // "ticks" (four diagonal ticks around the centre), "arc" (a ring segment at `angle`),
  // "ring" (a whole thin ring), "vignette" (edges fading smoothly towards the centre).
  std::string icon;
  float angle = 0;  // "arc": where it points, degrees clockwise from straight up
};

class Panel : public Component {
 public:
  static void Register();
  Color color{0.93f, 0.97f, 1.0f, 0.85f};
  float cornerRadius = 14;  // reference pixels
  Color borderColor{0.55f, 0.72f, 0.90f, 1};
};

}  // namespace engine
