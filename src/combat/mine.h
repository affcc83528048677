#pragma once
// A proximity mine: an enemy unit sets it off, and after the fuse it becomes a blast area.
#include "engine/core/engine.h"

namespace yf {

class Mine : public engine::Component {
 public:
  engine::TemplateRef explosion;  // the blast created on detonation
  engine::ObjectHandle parent;    // handed to the blast as the object to credit
  float fuse = 2;                 // seconds from the trigger to the blast

  void OnTriggerEnter(engine::GameObject& other);
  void Detonate();

  bool isDetonating() const { return detonating; }

 private:
  bool detonating = false;  // a burning fuse is neither restarted nor shortened
};

}  // namespace yf
