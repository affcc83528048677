#include "enemies/enemies_types.h"

#include "enemies/ai_unit.h"
#include "enemies/unit_generator.h"

namespace yf {

void RegisterEnemiesTypes() {
  engine::Reflect<AIUnit>("AIUnit")
      .Field("activateObjects", &AIUnit::activateObjects)
      .Field("gaurdMode", &AIUnit::gaurdMode)
      .Operation("WakeUp", &AIUnit::WakeUp)
      .Operation("ClearRandomMove", &AIUnit::ClearRandomMove)
      .Operation("Freeze", &AIUnit::Freeze);
  engine::Reflect<UnitGenerator>("UnitGenerator").Operation("Freeze", &UnitGenerator::Freeze);
}

}  // namespace yf
