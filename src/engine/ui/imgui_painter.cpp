#include "engine/ui/imgui_painter.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "engine/audio/audio_mixer.h"
#include "engine/input/input.h"
#include "engine/input/sdl_events.h"
#include "engine/render/window.h"
#include "engine/ui/hud_icons.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace engine {
namespace {

// The atlas holds the font at this size; widgets draw it scaled down, which stays sharp.
constexpr float kAtlasFontSize = 48;
// Tried in order; the first that opens and loads is used, and the built-in font serves when none
// does.
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

ImU32 ToU32(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w)); }

// Mixes toward white and keeps the alpha: the accent's red 0.33 with k 0.45 becomes 0.33 + 0.67 *
// 0.45, about 0.63.
Color Lighter(Color c, float k) { return Color(glm::mix(Vec3(c), Vec3(1), k), c.w); }
Color Darker(Color c, float k) { return Color(Vec3(c) * (1 - k), c.w); }

// The winter look: frosted white panels, ice-blue accents, deep navy text.
const Color kAccent{0.33f, 0.60f, 0.88f, 1};
const Color kInk{0.10f, 0.18f, 0.30f, 1};
const Color kFrost{0.95f, 0.98f, 1.0f, 0.92f};
const Color kFocus{1.0f, 0.72f, 0.15f, 1.0f};  // the frame of the widget a controller is on

// Writes to the current ImGui context's style, so a context must exist first. The style shows in
// what ImGui draws itself, such as a dropdown's open list; the other widgets take their colours
// from the constants above or their own fields.
void ApplyWinterStyle() {
  ImGuiStyle& s = ImGui::GetStyle();
  s.WindowRounding = 14;
  s.FrameRounding = 10;
  s.PopupRounding = 10;
  s.GrabRounding = 10;
  s.WindowBorderSize = 0;
  s.PopupBorderSize = 1;
  s.ItemSpacing = ImVec2(8, 6);
  ImVec4* c = s.Colors;
  c[ImGuiCol_Text] = ImVec4(kInk.x, kInk.y, kInk.z, 1);
  c[ImGuiCol_PopupBg] = ImVec4(kFrost.x, kFrost.y, kFrost.z, 0.97f);
  c[ImGuiCol_Border] = ImVec4(kAccent.x, kAccent.y, kAccent.z, 0.8f);
  c[ImGuiCol_Header] = ImVec4(0.78f, 0.88f, 0.98f, 1);
  c[ImGuiCol_HeaderHovered] = ImVec4(0.70f, 0.84f, 0.98f, 1);
  c[ImGuiCol_HeaderActive] = ImVec4(kAccent.x, kAccent.y, kAccent.z, 1);
  c[ImGuiCol_NavHighlight] = ImVec4(1.0f, 0.85f, 0.30f, 1);
}

class ImGuiPainter : public WidgetPainter {
 public:
  explicit ImGuiPainter(Window& window) : window_(window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the game
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad | ImGuiConfigFlags_NavEnableKeyboard;
    for (const char* file : kFontFiles) {
      if (SDL_RWops* f = SDL_RWFromFile(file, "rb")) {
        SDL_RWclose(f);
        font_ = io.Fonts->AddFontFromFileTTF(file, kAtlasFontSize);
        if (font_) break;
      }
    }
    if (!font_) {  // the built-in bitmap font, enlarged: readable if not pretty
      ImFontConfig config;
      config.SizePixels = 13;
      font_ = io.Fonts->AddFontDefault(&config);
      atlasSize_ = 13;
    }
    ApplyWinterStyle();
    // Menus move with a controller: ImGui's SDL back end reads the first game controller.
    controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext());
    ImGui_ImplOpenGL3_Init(window.gles() ? "#version 300 es" : "#version 330 core");
    // A mouse press made while the mouse was captured for play is the game's: widgets hear
    // neither it nor its release.
    // The world is the one painted last (none before the first paint: nothing is captured yet).
    SdlEvents().Subscribe(listening_, [this](const SDL_Event& e) {
      if (!world_ || SdlEventReachesWidgets(*world_, e)) ImGui_ImplSDL2_ProcessEvent(&e);
    });
  }

  ~ImGuiPainter() override {
    listening_.End();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  void Paint(World& world, const std::vector<WidgetDraw>& laidOut, float scale) override {
    scale_ = scale;
    world_ = &world;
    // Widgets are laid out in the game's area; a letterboxed area sits lower in the window.
    const Window::Area area = window_.area();
    std::vector<WidgetDraw> shifted;
    if (area.left != 0 || area.top != 0) {
      shifted = laidOut;
      for (WidgetDraw& w : shifted) {
        w.rect.x += float(area.left);
        w.rect.y += float(area.top);
      }
    }
    const std::vector<WidgetDraw>& widgets = shifted.empty() ? laidOut : shifted;
    actions_.clear();
    ImGuiIO& io = ImGui::GetIO();
    // The SDL back end reads the controller into ImGui's navigation only while this flag is set.
    const auto* ui = world.Service<UiSystem>();
    if (!ui || ui->controllerNavigation()) io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
    else io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    HideCapturedPresses(world);
    ImGui::NewFrame();
    // Drawable pixels and window points may differ (high-DPI): widgets are laid out in pixels.
    const float px = io.DisplayFramebufferScale.x > 0 ? 1 / io.DisplayFramebufferScale.x : 1;
    pointScale_ = px;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("##widgets", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::PopStyleVar();
    // A panel drawn later (a dialog over a menu) takes the pointer from what lies under it.
    const ImVec2 mouse = io.MousePos;
    const float mx = mouse.x / px, my = mouse.y / px;
    std::vector<bool> covered(widgets.size(), false);
    bool panelAbove = false;
    for (size_t i = widgets.size(); i-- > 0;) {
      covered[i] = panelAbove;
      const WidgetDraw& w = widgets[i];
      const Rect& r = w.rect;
      if (w.painted && w.kind == WidgetKind::Panel && mx >= r.x && mx < r.x + r.width && my >= r.y && my < r.y + r.height) {
        panelAbove = true;
      }
    }
    // A controller always has a widget to be on: when the one it was on went away (a panel or
    // dialog changed), the first widget that can be pressed takes the focus.
    const auto* input = world.Service<Input>();
    controllerMode_ = input && input->inputMode() == InputMode::Controller;
    const bool placeFocus = controllerMode_ && !focusSeen_;
    bool focusPlaced = false, focused = false;
    for (size_t i = 0; i < widgets.size(); ++i) {
      if (!widgets[i].painted) continue;
      covered_ = covered[i];
      if (placeFocus && !focusPlaced && !covered_ && Interactive(widgets[i].kind)) {
        ImGui::SetKeyboardFocusHere();
        focusPlaced = true;
      }
      PaintOne(widgets[i]);
      focused = focused || hitFocused_;
    }
    focusSeen_ = focused || focusPlaced;
    covered_ = false;
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Presses act after painting, so a notification that hides or loads things cannot pull
    // the list away under the painter.
    for (auto& act : actions_) act();
    // The player's presses click (a slider's drag stays quiet).
    if (clicked_) {
      if (auto* mixer = world.Service<AudioMixer>()) mixer->Play("menuClick", 0.6f, false, nullptr);
    }
    clicked_ = false;
  }

  // Draws on the background list without opening a window. The action queue and the click sound
  // are left alone.
  void PaintTakeover(const ScreenTakeover& t, float scale) override {
    scale_ = scale;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    pointScale_ = io.DisplayFramebufferScale.x > 0 ? 1 / io.DisplayFramebufferScale.x : 1;
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    // Turns the display size back into pixels, so the layout below uses the same units as the
    // widgets: 1280 points at 0.5 give 2560.
    const float w = io.DisplaySize.x / pointScale_, h = io.DisplaySize.y / pointScale_;
    const float played = std::max(0.0f, t.length - t.secondsLeft);
    // A night sky over snow, with flakes falling as the video plays.
    dl->AddRectFilledMultiColor(P(0, 0), P(w, h), ToU32(Color(0.05f, 0.09f, 0.20f, 1)),
                                ToU32(Color(0.05f, 0.09f, 0.20f, 1)), ToU32(Color(0.22f, 0.34f, 0.55f, 1)),
                                ToU32(Color(0.22f, 0.34f, 0.55f, 1)));
    dl->AddRectFilled(P(0, h * 0.78f), P(w, h), ToU32(Color(0.90f, 0.94f, 0.99f, 1)));
    for (int i = 0; i < 90; ++i) {
      // A flake's column, speed and size come from its index alone, so it keeps them from frame to
      // frame with nothing stored.
      const float seed = float(i) * 12.9898f;
      const float fx = std::fmod(std::abs(std::sin(seed) * 43758.5f), 1.0f);
      // Between 0.08 and 0.18 of the fall per second, so a flake takes roughly 5.6 to 12.5 seconds
      // from top to bottom.
      const float speed = 0.08f + 0.10f * std::fmod(float(i) * 0.618f, 1.0f);
      // The index spreads the starting heights, and the outer fmod sends a flake that reaches the
      // bottom back to the top.
      const float fy = std::fmod(std::fmod(float(i) * 0.377f, 1.0f) + played * speed, 1.0f);
      const float drift = std::sin(played * 1.3f + float(i)) * 12 * scale;
      const float r = (2.0f + 3.0f * std::fmod(float(i) * 0.29f, 1.0f)) * scale;
      dl->AddCircleFilled(P(fx * w + drift, fy * h * 0.8f), S(r), ToU32(Color(1, 1, 1, 0.85f)));
    }
    const Rect titleBox{0, h * 0.22f, w, 90 * scale};
    TextIn(dl, titleBox, t.title, 64, Color(1, 1, 1, 1), "center");
    TextIn(dl, {0, h * 0.22f + 100 * scale, w, 40 * scale}, t.detail, 26, Color(0.85f, 0.92f, 1, 1), "center");
    // The countdown and its bar.
    const int whole = int(std::ceil(std::max(0.0f, t.secondsLeft) - 1e-3f));
    // The seconds are rounded up after taking off a thousandth, so 4.2 shows 5 but 5.0004 does not
    // show 6. The reward text appears once no more than about a thousandth is left.
    const std::string count = whole > 0 ? "Reward in " + std::to_string(whole) + " s" : "Reward earned";
    // Three fifths of the screen, up to a limit: at width 1280 and scale 1, 768 is cut to 720 and
    // the bar starts at x 280.
    const float barW = std::min(w * 0.6f, 720 * scale), barH = 18 * scale;
    const float bx = (w - barW) / 2, by = h * 0.62f;
    TextIn(dl, {0, by - 70 * scale, w, 56 * scale}, count, 40, Color(1, 0.86f, 0.35f, 1), "center");
    // With 7.5 of 30 seconds left the bar is 0.75 full. A length of zero counts as finished, which
    // avoids dividing by it.
    const float done = t.length > 0 ? std::clamp(played / t.length, 0.0f, 1.0f) : 1.0f;
    dl->AddRectFilled(P(bx, by), P(bx + barW, by + barH), ToU32(Color(1, 1, 1, 0.25f)), S(barH / 2));
    dl->AddRectFilled(P(bx, by), P(bx + barW * done, by + barH), ToU32(Color(1, 0.86f, 0.35f, 1)), S(barH / 2));
    TextIn(dl, {w - 260 * scale, 16 * scale, 240 * scale, 36 * scale}, "Advertisement", 22,
           Color(1, 1, 1, 0.8f), "right");
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  }

 private:
  // The SDL back end reads the buttons held from SDL itself: a press that began while the
  // mouse was captured reads as up until it is let go, so letting go clicks nothing.
  static void HideCapturedPresses(const World& world) {
    ImGuiIO& io = ImGui::GetIO();
    constexpr int kButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    for (int i = 0; i < 3; ++i) {
      if (SdlMouseButtonHiddenFromWidgets(world, kButtons[i])) io.MouseDown[i] = false;
    }
  }

  // An interactive item over [a, b]; a covered widget is only drawn, it takes no pointer.
  bool Hit(const char* id, ImVec2 a, ImVec2 b) {
    if (covered_) return false;
    const bool pressed = ImGui::InvisibleButton(id, ImVec2(b.x - a.x, b.y - a.y));
    hitFocused_ = ImGui::IsItemFocused();
    return pressed;
  }
  // The widget a controller or the keyboard has moved to wears a thick golden frame, so the
  // player always sees where A (or Enter) will press.
  void FocusFrame(ImDrawList* dl, ImVec2 a, ImVec2 b, float round) const {
    if (!hitFocused_ || !(ImGui::GetIO().NavVisible || controllerMode_)) return;
    const float pad = S(4 * scale_);
    dl->AddRect(ImVec2(a.x - pad, a.y - pad), ImVec2(b.x + pad, b.y + pad), ToU32(kFocus), round + pad, 0, S(4 * scale_));
  }
  bool Hovered() const { return !covered_ && ImGui::IsItemHovered(); }
  bool Active() const { return !covered_ && ImGui::IsItemActive(); }

  // P and S take drawable pixels and give ImGui points; a value already in points must not pass
  // through them again.
  ImVec2 P(float x, float y) const { return ImVec2(x * pointScale_, y * pointScale_); }
  float S(float v) const { return v * pointScale_; }

  // Takes the rectangle in pixels and the font size in reference pixels: size 22 at scale 2 and
  // 0.5 points per pixel is drawn 22 points high. Nothing is clipped or wrapped, so long text runs
  // past the rectangle.
  void TextIn(ImDrawList* dl, const Rect& r, const std::string& text, float size, Color color,
              const std::string& align) {
    const float fs = S(size * scale_);
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) all.push_back(line);
    if (all.empty()) return;
    const float lineH = fs * 1.15f;
    // Centres the block of lines: two lines of 20-point text take 46 points, so in a 60-point box
    // the first starts 7 down.
    float y = S(r.y) + (S(r.height) - lineH * float(all.size())) * 0.5f;
    for (const auto& l : all) {
      const ImVec2 sz = font_->CalcTextSizeA(fs, FLT_MAX, 0, l.c_str());
      // Centring is the default; alignment words other than "left" and "right" keep it.
      float x = S(r.x) + (S(r.width) - sz.x) * 0.5f;
      if (align == "left") x = S(r.x) + S(4 * scale_);
      if (align == "right") x = S(r.x + r.width) - sz.x - S(4 * scale_);
      // A soft light halo keeps the ink readable over snow and sky alike.
      dl->AddText(font_, fs, ImVec2(x + 1, y + 1), ToU32(Color(1, 1, 1, color.w * 0.35f)), l.c_str());
      dl->AddText(font_, fs, ImVec2(x, y), ToU32(color), l.c_str());
      y += lineH;
    }
  }

  void PaintOne(const WidgetDraw& w) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const Rect& r = w.rect;
    if (r.width <= 0 || r.height <= 0) return;
    const ImVec2 a = P(r.x, r.y), b = P(r.x + r.width, r.y + r.height);
    const float round = S(10 * scale_);
    Component* widget = w.widget.Get();
    if (!widget) return;
    hitFocused_ = false;
    ImGui::PushID(widget);
    switch (w.kind) {
      case WidgetKind::Panel: {
        const auto& p = *static_cast<Panel*>(widget);
        const float pr = S(p.cornerRadius * scale_);
        dl->AddRectFilled(a, b, ToU32(p.color), pr);
        dl->AddRect(a, b, ToU32(p.borderColor), pr, 0, S(2 * scale_));
        break;
      }
      case WidgetKind::Image: {
        const auto& im = *static_cast<Image*>(widget);
        if (PaintHudIcon(*dl, a.x, a.y, b.x, b.y, im, S(scale_))) {
        } else if (im.icon == "circle") {
          dl->AddCircleFilled(ImVec2((a.x + b.x) / 2, (a.y + b.y) / 2), std::min(b.x - a.x, b.y - a.y) / 2, ToU32(im.color));
        } else if (im.icon == "snowflake") {
          const ImVec2 c((a.x + b.x) / 2, (a.y + b.y) / 2);
          const float rad = std::min(b.x - a.x, b.y - a.y) / 2;
          for (int i = 0; i < 6; ++i) {
            const float ang = float(i) * 3.14159265f / 3;
            dl->AddLine(c, ImVec2(c.x + rad * std::cos(ang), c.y + rad * std::sin(ang)), ToU32(im.color), S(3 * scale_));
          }
        } else {
          dl->AddRectFilled(a, b, ToU32(im.color), im.icon == "gamepad" ? round : 0);
        }
        break;
      }
      case WidgetKind::Text: {
        const auto& t = *static_cast<Text*>(widget);
        TextIn(dl, r, t.text, t.fontSize, t.color, t.alignment);
        break;
      }
      case WidgetKind::Button: {
        auto* button = static_cast<Button*>(widget);
        ImGui::SetCursorScreenPos(a);
        const bool pressed = Hit("##b", a, b);
        Color fill = button->color;
        if (!button->interactable) fill = Color(Vec3(fill) * 0.8f, fill.w * 0.6f);
        else if (Active()) fill = Darker(kAccent, 0.1f);
        else if (Hovered()) fill = Lighter(kAccent, 0.45f);
        dl->AddRectFilled(a, b, ToU32(fill), round);
        dl->AddRect(a, b, ToU32(kAccent), round, 0, S(2 * scale_));
        if (!button->label.empty()) TextIn(dl, r, button->label, 22, kInk, "center");
        if (!button->holds.empty()) {
          // Held from the moment it is pressed; the release lets go.
          const bool active = ImGui::IsItemActive();
          actions_.push_back([handle = ComponentHandle<Button>(button), active] {
            if (Button* b = handle.Get()) b->SetHeld(active);
          });
        } else if (pressed) {
          actions_.push_back([h = ComponentHandle<Button>(button)] { if (Button* b = h.Get()) b->Click(); });
          RecordUse({{"type", "click"}, {"object", w.path}});
          clicked_ = button->interactable;
        }
        break;
      }
      case WidgetKind::Toggle: {
        auto* toggle = static_cast<Toggle*>(widget);
        ImGui::SetCursorScreenPos(a);
        const bool pressed = Hit("##t", a, b);
        const float box = std::min(b.y - a.y, S(34 * scale_));
        const ImVec2 ba(a.x + S(4 * scale_), (a.y + b.y - box) / 2), bb(ba.x + box, ba.y + box);
        dl->AddRectFilled(ba, bb, ToU32(Hovered() ? Lighter(kAccent, 0.6f) : kFrost), box * 0.25f);
        dl->AddRect(ba, bb, ToU32(kAccent), box * 0.25f, 0, S(2 * scale_));
        if (toggle->isOn) {  // a check mark
          const ImVec2 p1(ba.x + box * 0.22f, ba.y + box * 0.52f), p2(ba.x + box * 0.42f, ba.y + box * 0.74f),
              p3(ba.x + box * 0.80f, ba.y + box * 0.28f);
          dl->AddLine(p1, p2, ToU32(kAccent), box * 0.13f);
          dl->AddLine(p2, p3, ToU32(kAccent), box * 0.13f);
        }
        if (!toggle->label.empty()) {
          const float off = (box + S(10 * scale_)) / pointScale_;
          TextIn(dl, {r.x + off, r.y, r.width - off, r.height}, toggle->label, 22, kInk, "left");
        }
        if (pressed && toggle->interactable) {
          actions_.push_back([h = ComponentHandle<Toggle>(toggle)] { if (Toggle* t = h.Get()) t->Click(); });
          RecordUse({{"type", "toggle"}, {"object", w.path}, {"value", !toggle->isOn}});
          clicked_ = true;
        }
        break;
      }
      case WidgetKind::Slider: {
        auto* slider = static_cast<Slider*>(widget);
        ImGui::SetCursorScreenPos(a);
        Hit("##s", a, b);
        const float knob = (b.y - a.y) * 0.45f;
        const float x0 = a.x + knob, x1 = b.x - knob, cy = (a.y + b.y) / 2;
        float t = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
        if (Active() && slider->interactable && x1 > x0) {
          const float nt = std::clamp((ImGui::GetIO().MousePos.x - x0) / (x1 - x0), 0.0f, 1.0f);
          const float v = slider->minValue + nt * (slider->maxValue - slider->minValue);
          actions_.push_back([h = ComponentHandle<Slider>(slider), v] { if (Slider* sl = h.Get()) sl->SetValue(v); });
          if (v != slider->value) RecordUse({{"type", "slider"}, {"object", w.path}, {"value", v}});
          t = nt;
        }
        if (!covered_ && ImGui::IsItemFocused() && slider->interactable) {  // controller: left and right step it
          const float step = (slider->maxValue - slider->minValue) / 20;
          if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_LeftArrow))) {
            actions_.push_back([h = ComponentHandle<Slider>(slider), step] { if (Slider* sl = h.Get()) sl->SetValue(sl->value - step); });
            RecordUse({{"type", "slider"}, {"object", w.path}, {"value", slider->value - step}});
          }
          if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_RightArrow))) {
            actions_.push_back([h = ComponentHandle<Slider>(slider), step] { if (Slider* sl = h.Get()) sl->SetValue(sl->value + step); });
            RecordUse({{"type", "slider"}, {"object", w.path}, {"value", slider->value + step}});
          }
        }
        const float th = std::max(S(4 * scale_), (b.y - a.y) * 0.18f);
        dl->AddRectFilled(ImVec2(x0, cy - th), ImVec2(x1, cy + th), ToU32(Color(0.80f, 0.88f, 0.96f, 1)), th);
        dl->AddRectFilled(ImVec2(x0, cy - th), ImVec2(x0 + (x1 - x0) * t, cy + th), ToU32(kAccent), th);
        dl->AddCircleFilled(ImVec2(x0 + (x1 - x0) * t, cy), knob, ToU32(kFrost));
        dl->AddCircle(ImVec2(x0 + (x1 - x0) * t, cy), knob, ToU32(kAccent), 0, S(2 * scale_));
        break;
      }
      case WidgetKind::Dropdown: {
        auto* dropdown = static_cast<Dropdown*>(widget);
        ImGui::SetCursorScreenPos(a);
        if (Hit("##d", a, b) && dropdown->interactable) {
          ImGui::OpenPopup("##choices");
        }
        dl->AddRectFilled(a, b, ToU32(Hovered() ? Lighter(kAccent, 0.6f) : kFrost), round);
        dl->AddRect(a, b, ToU32(kAccent), round, 0, S(2 * scale_));
        TextIn(dl, {r.x + 8 * scale_, r.y, r.width - 40 * scale_, r.height}, dropdown->selectedText(), 22, kInk, "left");
        const float ax = b.x - S(22 * scale_), ay = (a.y + b.y) / 2, s = S(7 * scale_);
        dl->AddTriangleFilled(ImVec2(ax - s, ay - s * 0.5f), ImVec2(ax + s, ay - s * 0.5f), ImVec2(ax, ay + s * 0.7f), ToU32(kAccent));
        ImGui::SetNextWindowPos(ImVec2(a.x, b.y));
        ImGui::SetNextWindowSizeConstraints(ImVec2(b.x - a.x, 0), ImVec2(b.x - a.x, FLT_MAX));
        if (ImGui::BeginPopup("##choices")) {
          ImGui::SetWindowFontScale(S(22 * scale_) / atlasSize_);
          for (int i = 0; i < int(dropdown->options.size()); ++i) {
            if (ImGui::Selectable(dropdown->options[size_t(i)].c_str(), i == dropdown->value)) {
              actions_.push_back([h = ComponentHandle<Dropdown>(dropdown), i] { if (Dropdown* d = h.Get()) d->SetValue(i); });
              RecordUse({{"type", "dropdown"}, {"object", w.path}, {"value", i}});
              clicked_ = true;
            }
          }
          ImGui::EndPopup();
        }
        break;
      }
    }
    FocusFrame(dl, a, b, round);
    ImGui::PopID();
  }

  Window& window_;
  ImFont* font_ = nullptr;
  float atlasSize_ = kAtlasFontSize;
  float scale_ = 1;
  float pointScale_ = 1;
  Lifetime listening_;  // SDL's events reach the GUI while it lasts
  // A recorded session hears each use of a widget; it takes effect after this frame's painting,
  // so a replay makes it before the next frame.
  void RecordUse(nlohmann::json use) const {
    const Input* input = world_ ? world_->Service<Input>() : nullptr;
    if (!input || !input->relay().recording()) return;
    use["nextFrame"] = true;
    input->relay().Record(std::move(use));
  }

  std::vector<std::function<void()>> actions_;
  World* world_ = nullptr;
  bool clicked_ = false;
  bool controllers_ = false;
  bool covered_ = false;  // the widget being painted lies under a later panel at the pointer
  bool hitFocused_ = false;
  bool controllerMode_ = false;  // the controller was used last: the focus is always drawn
  bool focusSeen_ = true;        // a widget had the focus in the last frame  // the widget being painted has the controller's or keyboard's focus
};

}  // namespace

// Needs a window whose GL context already exists, since the constructor hands both to the back
// ends.
std::unique_ptr<WidgetPainter> CreateImGuiPainter(Window& window) { return std::make_unique<ImGuiPainter>(window); }

}  // namespace engine
