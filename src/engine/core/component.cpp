/*
 * Turns calls by name into indexes in the component type's tables and hands them to the world,
 * whose scheduler holds the timed calls and which runs the routines. Call alone invokes an
 * operation on the spot and needs no world. The methods that start something warn about an unknown
 * name, while those that cancel, stop or ask stay silent. All of them need the owner and type that
 * GameObject::AddComponent fills in after construction, so a component's constructor cannot use
 * them.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

int ResolveOperation(const Component& c, std::string_view name) {
  const int op = c.type().FindOperation(name);
  if (op < 0) {
    Log::Warning(c.type().name + " on '" + c.gameObject().name + "' has no operation '" +
                 std::string(name) + "'");
  }
  return op;
}

int ResolveRoutine(const Component& c, std::string_view name) {
  const int r = c.type().FindRoutine(name);
  if (r < 0) {
    Log::Warning(c.type().name + " on '" + c.gameObject().name + "' has no routine '" +
                 std::string(name) + "'");
  }
  return r;
}

}  // namespace

// These accessors dereference without a check: the owner must be in a scene, and for all but
// scene() that scene must have a world.
World& Component::world() const { return *owner_->world(); }
Scene& Component::scene() const { return *owner_->scene(); }
const Time& Component::time() const { return world().time(); }
Random& Component::random() const { return world().random(); }

bool Component::Call(std::string_view operation, const FieldValue& arg) {
  const int op = ResolveOperation(*this, operation);
  if (op < 0) return false;
  const OperationInfo& info = type_->operations[size_t(op)];
  info.invoke(info, *this, arg);
  return true;
}

void Component::Invoke(std::string_view operation, float delay) {
  World* w = owner_->world();
  const int op = ResolveOperation(*this, operation);
  if (!w || op < 0) return;
  // The due time is absolute: a delay of 0.5 at game time 12 is due at 12.5. The final 0 is the
  // period, meaning no repeat.
  w->scheduler().Schedule(*this, op, w->time().gameTime + delay, 0);
}

void Component::InvokeRepeating(std::string_view operation, float delay, float period) {
  World* w = owner_->world();
  const int op = ResolveOperation(*this, operation);
  if (!w || op < 0) return;
  // Written as a negation so that a NaN period is caught too.
  if (!(period > 0)) {
    Log::Warning(type_->name + ": repeating call '" + std::string(operation) +
                 "' needs a period above 0; it runs once");
    period = 0;
  }
  w->scheduler().Schedule(*this, op, w->time().gameTime + delay, period);
}

void Component::CancelInvoke(std::string_view operation) {
  World* w = owner_->world();
  const int op = type_->FindOperation(operation);
  // A failed lookup gives -1, the same value CancelInvoke() passes to cancel without naming an
  // operation, so it must not get through.
  if (w && op >= 0) w->scheduler().Cancel(*this, op);
}

void Component::CancelInvoke() {
  if (World* w = owner_->world()) w->scheduler().Cancel(*this, -1);
}

bool Component::IsInvoking(std::string_view operation) const {
  World* w = owner_->world();
  const int op = type_->FindOperation(operation);
  return w && op >= 0 && w->scheduler().IsPending(*this, op);
}

bool Component::StartRoutine(std::string_view routine) {
  World* w = owner_->world();
  const int r = ResolveRoutine(*this, routine);
  if (!w || r < 0) return false;
  return w->StartRoutine(*this, r);
}

void Component::StopRoutine(std::string_view routine) {
  World* w = owner_->world();
  const int r = type_->FindRoutine(routine);
  // As with cancelling, -1 here would stop every routine on the component.
  if (w && r >= 0) w->StopRoutine(*this, r);
}

void Component::StopAllRoutines() {
  if (World* w = owner_->world()) w->StopRoutine(*this, -1);
}

bool Component::IsRoutineRunning(std::string_view routine) const {
  World* w = owner_->world();
  const int r = type_->FindRoutine(routine);
  return w && r >= 0 && w->IsRoutineRunning(*this, r);
}

}  // namespace engine
