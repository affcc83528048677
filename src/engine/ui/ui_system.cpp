#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/widgets.h"

namespace engine {
namespace {

// The widget's rectangle: its own RectTransform's, else its nearest ancestor's, else the screen.
Rect GuiRectOf(const GameObject& object, Vec2 screen) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (auto* r = o->GetComponent<RectTransform>()) return r->GuiRect();
  }
  return {0, 0, screen.x, screen.y};
}

// The widget kind of `c` and its shown text (nullptr: none); false for other components. These
// are the types RegisterUiTypes marks indexed.
bool KindOf(const Component& c, WidgetKind& kind, const std::string*& text) {
  const ComponentType* t = &c.type();
  text = nullptr;
  if (t == &TypeOf<Text>()) { kind = WidgetKind::Text; text = &static_cast<const Text&>(c).text; }
  else if (t == &TypeOf<Button>()) { kind = WidgetKind::Button; text = &static_cast<const Button&>(c).label; }
  else if (t == &TypeOf<Toggle>()) { kind = WidgetKind::Toggle; text = &static_cast<const Toggle&>(c).label; }
  else if (t == &TypeOf<Slider>()) kind = WidgetKind::Slider;
  else if (t == &TypeOf<Dropdown>()) kind = WidgetKind::Dropdown;  // its text is made on demand
  else if (t == &TypeOf<Image>()) kind = WidgetKind::Image;
  else if (t == &TypeOf<Panel>()) kind = WidgetKind::Panel;
  else return false;
  return true;
}

// The object's path into `out`, reusing its storage.
void WritePath(const GameObject& object, std::string& out) {
  if (const GameObject* p = object.parent()) {
    WritePath(*p, out);
    out += '/';
  } else {
    out.clear();
  }
  out += object.name;
}

bool Holds(const std::vector<const GameObject*>& sorted, const GameObject* o) {
  return std::binary_search(sorted.begin(), sorted.end(), o);
}

// Lays the shown widgets out into `out` from entry `used` on, overwriting the entries of the
// last frame in place so their strings keep their storage. `painted` false: the object lies
// inside touch controls while no touch screen is in use. Only the branches in `onPath` (every
// object with an enabled widget, and their ancestors, sorted) hold anything to lay out.
void Collect(GameObject& object, Vec2 screen, bool touchInUse, bool painted, std::vector<WidgetDraw>& out,
             size_t& used, const std::vector<const GameObject*>& onPath) {
  if (!object.activeSelf()) return;
  if (!touchInUse && object.GetComponent<TouchControls>()) painted = false;
  for (const auto& c : object.components()) {
    WidgetKind kind;
    const std::string* text;
    if (!c->isActiveAndEnabled() || !KindOf(*c, kind, text)) continue;
    if (used == out.size()) out.emplace_back();
    WidgetDraw& d = out[used++];
    d.kind = kind;
    d.widget = ComponentHandle<Component>(c.get());
    d.rect = GuiRectOf(object, screen);
    WritePath(object, d.path);
    if (text) d.text.assign(*text);
    else if (kind == WidgetKind::Dropdown) d.text = static_cast<const Dropdown&>(*c).selectedText();
    else d.text.clear();
    d.painted = painted;
  }
  // Children draw over their parent, in the order they were attached.
  for (GameObject* child : object.children()) {
    if (Holds(onPath, child)) Collect(*child, screen, touchInUse, painted, out, used, onPath);
  }
}

}  // namespace

bool Interactive(WidgetKind k) {
  return k == WidgetKind::Button || k == WidgetKind::Toggle || k == WidgetKind::Slider || k == WidgetKind::Dropdown;
}

void UiSystem::DrawGui(World& world) {
  const Vec2 screen = ScreenSize(world);
  const Input* input = world.Service<Input>();
  const bool touchInUse = !input || input->inputMode() == InputMode::Touch;
  // The widgets come from the world's index of enabled ones; the walk keeps the scene's order
  // (children over their parent, in the order they were attached) on their branches alone.
  onPath_.clear();
  for (const Component* c : world.IndexedComponents()) {
    for (const GameObject* o = &c->gameObject(); o; o = o->parent()) onPath_.push_back(o);
  }
  std::sort(onPath_.begin(), onPath_.end());
  onPath_.erase(std::unique(onPath_.begin(), onPath_.end()), onPath_.end());
  size_t used = 0;
  if (!onPath_.empty()) {
    for (GameObject* root : world.scene().roots()) {
      if (Holds(onPath_, root)) Collect(*root, screen, touchInUse, true, drawn_, used, onPath_);
    }
  }
  drawn_.resize(used, WidgetDraw{});
  if (painter_) painter_->Paint(world, drawn_, UiScale(world));
  ClickPressedButtons(world);
}

void UiSystem::PaintTakeover(World& world, const ScreenTakeover& takeover) {
  lastTakeover_ = takeover;
  ++takeoverFrames_;
  if (painter_) painter_->PaintTakeover(takeover, UiScale(world));
}

void UiSystem::ClickPressedButtons(World& world) {
  const Input* input = world.Service<Input>();
  if (!input) return;
  // Collected first: a click may hide or load things.
  std::vector<ComponentHandle<Button>> pressed;
  for (const WidgetDraw& d : drawn_) {
    if (d.kind != WidgetKind::Button) continue;
    auto* button = static_cast<Button*>(d.widget.Get());
    if (button && !button->pressedBy.empty() && input->virtualInput().GetButtonDown(button->pressedBy)) {
      pressed.emplace_back(button);
    }
  }
  for (auto& b : pressed) {
    if (Button* button = b.Get()) button->Click();
  }
}

Component* UiSystem::WidgetAt(float x, float y) const {
  for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it) {
    const Rect& r = it->rect;
    if (!Interactive(it->kind) || !it->painted) continue;
    if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return it->widget.Get();
  }
  return nullptr;
}

}  // namespace engine
