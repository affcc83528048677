#include "combat/status_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"

namespace yf {
namespace {

// Dark and mostly opaque: the frame that keeps the bar apart from white snow and pale sky.
constexpr engine::Color kBackingColor{0.05f, 0.07f, 0.1f, 0.8f};

void FillTexture(engine::Texture2x2& texture, engine::Color color) {
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) texture.SetPixel(x, y, color);
  }
  texture.Apply();
}

}  // namespace

StatusBar::StatusBar(engine::GameObject& in_attachedObject, float in_yPos, engine::Color barColor,
                     engine::Color contrastColor)
    : yPos(in_yPos), attachedObject(&in_attachedObject) {
  FillTexture(barTexture, barColor);
  FillTexture(barContrast, contrastColor);
  FillTexture(backing, kBackingColor);
}

void StatusBar::Display() const {
  engine::GameObject* object = attachedObject.Get();
  if (!object || !object->world()) return;
  engine::World& world = *object->world();
  engine::Camera* camera = engine::Camera::Main(world);
  if (!camera) return;
  const engine::Vec3 p = camera->WorldToScreenPoint(object->transform().position());
  if (!(p.z > 0)) return;
  const float screenHeight = engine::ScreenSize(world).y;
  const float k = engine::UiScale(world);
  // Pixels per world unit at the object's depth; a close object's bar spans kWorldLength of it.
  const float halfView = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
  const float perUnit = halfView > 0 ? screenHeight * 0.5f / (halfView * p.z) : 0;
  const float smallest = length * k;
  const float width = std::clamp(kWorldLength * perUnit, smallest, smallest * kMostGrowth);
  const float height = thickness * k * width / smallest;
  // Projected y counts up from the bottom; GUI rectangles count down from the top.
  const float left = p.x - width * 0.5f;
  const float top =
      std::min((screenHeight - p.y) - yPos * 0.5f * k, screenHeight - kBottomStrip * k - height);
  const float frame = kFrame * k;
  engine::Gui::DrawTexture(world, {left - frame, top - frame, width + 2 * frame, height + 2 * frame},
                           backing);
  engine::Gui::DrawTexture(world, {left, top, width, height}, barTexture);
  engine::Gui::DrawTexture(world, {left, top, (100 - status) * width / 100, height}, barContrast);
}

}  // namespace yf
