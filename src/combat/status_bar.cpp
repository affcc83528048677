/*
 * Builds a two-colour bar from two small textures, each filled with one colour in the constructor.
 * Display projects the attached object to the screen and stretches both textures there, the
 * contrast one last so that it covers the bar.
 */
#include "combat/status_bar.h"

#include "engine/render/camera.h"

namespace yf {
namespace {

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
}

void StatusBar::Display() const {
  engine::GameObject* object = attachedObject.Get();
  if (!object || !object->world()) return;
  engine::World& world = *object->world();
  engine::Camera* camera = engine::Camera::Main(world);
  if (!camera) return;
  const engine::Vec3 p = camera->WorldToScreenPoint(object->transform().position());
  // Written as a negated test so that a depth that is not a number also draws nothing.
  if (!(p.z > 0)) return;
  // Projected y counts up from the bottom; GUI rectangles count down from the top.
  const float left = p.x - length * 0.5f;
  const float top = (engine::ScreenSize(world).y - p.y) - yPos * 0.5f;
  engine::Gui::DrawTexture(world, {left, top, length, thickness}, barTexture);
  // At status 75 the width is (100 - 75) * 40 / 100 = 10 of the 40 pixels; at 100 it is 0.
  engine::Gui::DrawTexture(world, {left, top, (100 - status) * length / 100, thickness}, barContrast);
}

}  // namespace yf
