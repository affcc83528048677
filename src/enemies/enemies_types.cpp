#include "enemies/enemies_types.h"

#include "enemies/ai_unit.h"
#include "enemies/unit_generator.h"
#include "engine/data/validation.h"

namespace yf {
namespace {

// Level-data limits; the loader refuses a scene that breaks one. Every unit a generator makes
// must be counted against the enemy cap and by the victory check, so it carries the tag.
void CheckUnitGenerator(const UnitGenerator& g, engine::ValidationContext& ctx) {
  for (const engine::TemplateRef& unit : g.unitsToMake) {
    const engine::GameObject* t = unit.Get();
    if (!t) {
      ctx.Error("unitsToMake", "every unit to make must be a template");
    } else if (!t->CompareTag("AIUnit")) {
      ctx.Error("unitsToMake", "unit template '" + t->name + "' must be tagged \"AIUnit\"");
    }
  }
}

}  // namespace

void RegisterEnemiesTypes() {
  engine::Reflect<AIUnit>("AIUnit")
      .Field("activateObjects", &AIUnit::activateObjects)
      .Field("gaurdMode", &AIUnit::gaurdMode)
      .Operation("WakeUp", &AIUnit::WakeUp)
      .Operation("ClearRandomMove", &AIUnit::ClearRandomMove)
      .Operation("Freeze", &AIUnit::Freeze);
  engine::Reflect<UnitGenerator>("UnitGenerator")
      .Field("unitsToMake", &UnitGenerator::unitsToMake)
      .Field("activateObjects", &UnitGenerator::activateObjects)
      .Field("dropPosition", &UnitGenerator::dropPosition)
      .Operation("Freeze", &UnitGenerator::Freeze)
      .Validate(CheckUnitGenerator);
}

}  // namespace yf
