/*
 * Computes where widgets sit on the screen and turns changes to them into calls on other
 * components. Placement runs from the outermost RectTransform inwards, with reference-pixel
 * offsets multiplied by the scale that UiScale takes from the screen's size and density. Button,
 * Toggle, Slider and Dropdown update their own state first and then go through Notify, which calls
 * the bound operation and afterwards hides and shows objects. Resolve is the single lookup behind
 * both the load-time check and the live call, so the two agree on what a binding means.
 */
#include "engine/ui/widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

const RectTransform* ParentRect(const GameObject& object) {
  for (GameObject* p = object.parent(); p; p = p->parent()) {
    if (auto* r = p->GetComponent<RectTransform>()) return r;
  }
  return nullptr;
}

// The bound argument, read as the operation's argument kind. False when the text does not fit.
bool ParseArgument(const std::string& text, ArgKind kind, FieldValue& out) {
  char* end = nullptr;
  switch (kind) {
    case ArgKind::None: out = {}; return true;
    case ArgKind::String: out = text; return true;
    case ArgKind::Int: {
      const long v = std::strtol(text.c_str(), &end, 10);
      // The whole text must be a number: "12" passes, while "", "12px" and, for an Int, "1.5" are
      // refused.
      if (end == text.c_str() || *end) return false;
      out = int(v);
      return true;
    }
    case ArgKind::Float: {
      const float v = std::strtof(text.c_str(), &end);
      if (end == text.c_str() || *end) return false;
      out = v;
      return true;
    }
    case ArgKind::Bool:
      if (text == "true" || text == "True" || text == "1") { out = true; return true; }
      if (text == "false" || text == "False" || text == "0") { out = false; return true; }
      return false;
  }
  return false;
}

}  // namespace

// --- placement ---------------------------------------------------------------------------

void RectTransform::Register() {
  // The quoted names are the keys that level data uses, so they have to stay stable even if a
  // member is renamed.
  Reflect<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("offsetMin", &RectTransform::offsetMin)
      .Field("offsetMax", &RectTransform::offsetMax)
      .Field("pivot", &RectTransform::pivot);
}

// Recursion through ParentRect applies each ancestor's own scale as well, so shrinking a parent
// shrinks the area its children are anchored in. With the default anchors and offsets on a 1280 ×
// 720 screen at k = 1, x runs from 590 to 690; a local scale x of 0.5 about the centre pivot gives
// 615 to 665, and with pivot x = 0 it gives 590 to 640.
Rect RectTransform::ScreenRect() const {
  const Vec2 screen = ScreenSize(world());
  Rect parent{0, 0, screen.x, screen.y};
  if (const RectTransform* p = ParentRect(gameObject())) parent = p->ScreenRect();
  const float k = UiScale(world());
  const float x0 = parent.x + anchorMin.x * parent.width + offsetMin.x * k;
  const float y0 = parent.y + anchorMin.y * parent.height + offsetMin.y * k;
  const float x1 = parent.x + anchorMax.x * parent.width + offsetMax.x * k;
  const float y1 = parent.y + anchorMax.y * parent.height + offsetMax.y * k;
  // The object's own scale shrinks or grows the rectangle about its pivot (a health bar's fill).
  const Vec3 s = transform().localScale();
  const float px = x0 + (x1 - x0) * pivot.x, py = y0 + (y1 - y0) * pivot.y;
  const float ax = px + (x0 - px) * s.x, bx = px + (x1 - px) * s.x;
  const float ay = py + (y0 - py) * s.y, by = py + (y1 - py) * s.y;
  // A negative scale swaps the two corners, so the smaller one is taken as the origin and the size
  // stays non-negative.
  return {std::min(ax, bx), std::min(ay, by), std::abs(bx - ax), std::abs(by - ay)};
}

void RectTransform::PlaceAt(Vec2 screenPixels) {
  const Vec2 screen = ScreenSize(world());
  Rect parent{0, 0, screen.x, screen.y};
  if (const RectTransform* p = ParentRect(gameObject())) parent = p->ScreenRect();
  const float k = UiScale(world());
  // The size in reference pixels, as the current anchors and offsets give it.
  const Vec3 size((anchorMax.x - anchorMin.x) * parent.width / k + offsetMax.x - offsetMin.x,
                  (anchorMax.y - anchorMin.y) * parent.height / k + offsetMax.y - offsetMin.y, 0);
  // The size had to be read before this, since it depends on the old anchors. From here on a
  // resized parent no longer stretches the rectangle. For a 100 × 30 widget with a centre pivot, k
  // = 2 and a parent at the origin, the point (400, 300) gives offsets (150, 135) to (250, 165),
  // which ScreenRect turns back into a pivot at (400, 300).
  anchorMin = anchorMax = Vec3(0, 0, 0);
  offsetMin = Vec3((screenPixels.x - parent.x) / k - size.x * pivot.x, (screenPixels.y - parent.y) / k - size.y * pivot.y, 0);
  offsetMax = offsetMin + size;
}

Rect RectTransform::GuiRect() const {
  const Rect r = ScreenRect();
  // The top edge becomes y: on a 720 pixel high screen, a bottom edge at 600 with height 30 gives
  // 90.
  return {r.x, ScreenSize(world()).y - (r.y + r.height), r.width, r.height};
}

float UiScaleFactor(Vec2 size, float density) {
  // Halfway (in log terms) between matching the reference width and height, so a phone in
  // landscape and a desktop window both keep the layout's proportions; never taller than the
  // screen (a wide phone's 20:9 would otherwise push panels off its top and bottom).
  float k = std::min(std::sqrt((size.x / 1280.0f) * (size.y / 720.0f)), size.y / 720.0f);
  // A 2400 × 1080 screen yields min(1.68, 1.5) = 1.5 before this cap; 2560 × 1440 yields 2, which
  // a density of 1 holds down to 1.
  if (density > 0) k = std::min(k, density);
  // A screen of zero size would give 0, and PlaceAt divides by this factor.
  return k > 0 ? k : 1;
}

float UiScale(const World& world) {
  const Screen* screen = world.Service<Screen>();
  return UiScaleFactor(ScreenSize(world), screen ? screen->density() : 0);
}

float TouchScale(const World& world) {
  const Screen* screen = world.Service<Screen>();
  return screen && screen->density() > 0 ? UiScale(world) : 1.0f;
}

// --- notifications -----------------------------------------------------------------------

bool Notifier::Resolve(Binding& out, std::string& field, std::string& problem) const {
  out = {};
  GameObject* object = target.Get();
  if (!object) {
    field = "target";
    problem = "the target is unset or gone (for " + operation + ")";
    return false;
  }
  for (const auto& c : object->components()) {
    if (!targetComponent.empty() && c->type().name != targetComponent) continue;
    const int op = c->type().FindOperation(operation);
    if (op < 0) continue;
    const ArgKind kind = c->type().operations[size_t(op)].arg;
    // The first component with the operation settles the search: if the argument does not fit it,
    // later components are not tried. An operation without an argument accepts any text here.
    if (!argument.empty() && !ParseArgument(argument, kind, out.argument)) {
      field = "argument";
      problem = "\"" + argument + "\" does not fit " + c->type().name + "." + operation;
      return false;
    }
    out.component = c.get();
    out.operation = op;
    return true;
  }
  // Nothing matched, so a second pass decides which field to blame: the component name if the
  // target has no such component, otherwise the operation.
  bool hasComponent = targetComponent.empty();
  for (const auto& c : object->components()) hasComponent |= c->type().name == targetComponent;
  field = hasComponent ? "operation" : "targetComponent";
  problem = "no component of " + object->Path() + " has " +
            (targetComponent.empty() ? std::string() : targetComponent + ".") + operation;
  return false;
}

void Notifier::ValidateBinding(const Notifier& n, ValidationContext& ctx) {
  // An unbound widget is valid; it may still use `hides` and `shows`.
  if (n.operation.empty()) return;
  Binding binding;
  std::string field, problem;
  if (!n.Resolve(binding, field, problem)) ctx.Error(field, problem);
}

void Notifier::Notify(const FieldValue& value) {
  CallBoundOperation(value);
  // Copies: the operation may have changed this widget's lists (or loaded another scene,
  // which happens at the end of the frame).
  const std::vector<ObjectHandle> hidden = hides, shown = shows;
  // Runs even when the operation could not be called. Hiding comes first, so an object in both
  // lists ends up active.
  for (const auto& h : hidden) {
    if (GameObject* o = h.Get()) o->SetActive(false);
  }
  for (const auto& s : shown) {
    if (GameObject* o = s.Get()) o->SetActive(true);
  }
}

void Notifier::CallBoundOperation(const FieldValue& value) {
  if (operation.empty()) return;
  const std::string key = targetComponent + "." + operation + "(" + argument + ")";
  // Looks the binding up again when the component is gone, the target differs or one of the three
  // strings was edited at run time.
  if (!boundComponent_ || boundTarget_.Get() != target.Get() || boundFor_ != key) {
    Binding binding;
    std::string field, problem;
    // Cleared before the lookup, so a failed one leaves no old component to call and the next
    // notification tries again.
    boundComponent_.Reset();
    if (!Resolve(binding, field, problem)) {
      Log::Warning("widget " + gameObject().Path() + ": " + problem + "; not called");
      return;
    }
    boundComponent_ = ComponentHandle<Component>(binding.component);
    boundOperation_ = binding.operation;
    boundArgument_ = std::move(binding.argument);
    boundTarget_ = target;
    boundFor_ = key;
  }
  Component* c = boundComponent_.Get();
  const OperationInfo& info = c->type().operations[size_t(boundOperation_)];
  // Text set in `argument` wins over the widget's value, so a slider with argument "3" passes 3
  // wherever it stands.
  FieldValue arg = argument.empty() ? value : boundArgument_;
  // A text operation fed by a value hears the value's text (a dropdown passes its index).
  if (info.arg == ArgKind::String && argument.empty() && !arg.as<std::string>()) {
    // Index 2 becomes "2", and 0.5 becomes "0.500000", as std::to_string writes six decimals.
    if (auto i = arg.as<int>()) arg = std::to_string(*i);
    else if (auto f = arg.as<float>()) arg = std::to_string(*f);
    else if (auto b = arg.as<bool>()) arg = std::string(*b ? "true" : "false");
  }
  info.invoke(info, *c, arg);
}

// --- widgets -----------------------------------------------------------------------------

void Text::Register() {
  Reflect<Text>("Text")
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment)
      .Operation("SetText", &Text::SetText);
}

void Button::Register() {
  Reflect<Button> r("Button");
  // Adds the shared binding fields and the load check to this type's own registration; a new
  // Notifier subclass needs the same call, or its bindings are neither read from level data nor
  // validated.
  RegisterNotifier(r);
  r.Field("label", &Button::label)
      .Field("color", &Button::color)
      .Field("pressedBy", &Button::pressedBy)
      .Field("holds", &Button::holds)
      .Operation("Click", &Button::Click);
}

void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  if (!holds.empty()) {
    if (auto* input = world().Service<Input>()) {
      input->virtualInput().SetButton(holds, true);
      // While a press is held, the virtual button stays down and SetHeld(false) releases it later;
      // otherwise the click has to release it here.
      if (!held_) input->virtualInput().SetButton(holds, false);
    }
  }
  Notify({});
}

void Button::SetHeld(bool down) {
  if (holds.empty()) return;
  // A button that stops being interactable counts as released at the next report, even with the
  // finger still on it.
  down = down && interactable && isActiveAndEnabled();
  // Only changes are passed on, so repeated reports of the same press do not set the virtual
  // button again.
  if (down == held_) return;
  held_ = down;
  if (auto* input = world().Service<Input>()) input->virtualInput().SetButton(holds, down);
}

void Toggle::Register() {
  Reflect<Toggle> r("Toggle");
  RegisterNotifier(r);
  r.Field("isOn", &Toggle::isOn).Field("label", &Toggle::label).Operation("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool on) {
  // Setting the same state again is silent, which also ends the loop when the bound operation sets
  // this toggle back to the state it just took.
  if (isOn == on) return;
  isOn = on;
  Notify(on);
}

void Slider::Register() {
  Reflect<Slider> r("Slider");
  RegisterNotifier(r);
  r.Field("value", &Slider::value)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Operation("SetValue", &Slider::SetValue);
}

void Slider::SetValueWithoutNotify(float v) {
  // Level data may give the bounds in reverse, and std::clamp requires the lower one first.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN would pass through std::clamp unchanged, as its comparisons are all false.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  value = v;
}

void Slider::SetValue(float v) {
  const float before = value;
  SetValueWithoutNotify(v);
  // Compared after clamping: a slider already at its maximum of 1 stays silent when asked for 5.
  if (value != before) Notify(value);
}

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero. Reversed bounds still work: value 2 between 10 and 0 gives
  // 0.8.
  return maxValue == minValue ? 0 : (value - minValue) / (maxValue - minValue);
}

void Dropdown::Register() {
  Reflect<Dropdown> r("Dropdown");
  RegisterNotifier(r);
  r.Field("value", &Dropdown::value).Field("options", &Dropdown::options).Operation("SetValue", &Dropdown::SetValue);
}

void Dropdown::SetValueWithoutNotify(int index) {
  // With no options the upper bound would be -1, below the lower one, so that case is handled
  // apart.
  value = options.empty() ? 0 : std::clamp(index, 0, int(options.size()) - 1);
}

void Dropdown::SetValue(int index) {
  const int before = value;
  SetValueWithoutNotify(index);
  if (value != before) Notify(value);
}

void Dropdown::SetOptions(std::vector<std::string> o) {
  options = std::move(o);
  // Pulls the old index into the new list without notifying: index 4 becomes 1 when two options
  // remain.
  SetValueWithoutNotify(value);
}

std::string Dropdown::selectedText() const {
  // `value` is a public field that can be set without clamping, so an index outside the list reads
  // as empty text.
  return value >= 0 && size_t(value) < options.size() ? options[size_t(value)] : std::string();
}

void Image::Register() {
  Reflect<Image>("Image").Field("color", &Image::color).Field("icon", &Image::icon).Field("angle", &Image::angle);
}

void Panel::Register() {
  Reflect<Panel>("Panel")
      .Field("color", &Panel::color)
      .Field("cornerRadius", &Panel::cornerRadius)
      .Field("borderColor", &Panel::borderColor);
}

}  // namespace engine
