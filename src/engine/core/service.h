#pragma once
// An engine subsystem (input, physics, rendering, GUI, audio, ...) hooked into the frame loop.
// Each hook runs at its point of the frame as docs/frame.md lists it.
namespace engine {

class World;
class Scene;
class GameObject;

// The named phases services step in. At each hook of the frame the World walks the services
// phase by phase in this order; within a phase by their order in it (lower first), then as
// they were installed. A service that steps at no hook names the phase it serves.
enum class FramePhase { Input, Simulation, Physics, Late, Render, Audio };

class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual FramePhase phase() const = 0;
  virtual int orderInPhase() const { return 0; }
  virtual void PollInput(World&) {}                 // step 1
  virtual void PhysicsStep(World&, float) {}        // step 3, after the physics-step callbacks
  virtual void DispatchContacts(World&) {}          // step 3, after the physics step
  virtual void Render(World&) {}                    // step 6
  virtual void DrawGui(World&) {}                   // step 6, after component GUI callbacks
  virtual void EndFrame(World&) {}                  // step 7, after destruction
  virtual void SceneUnloading(World&, Scene&) {}    // before a scene's objects are destroyed
  virtual void SceneLoaded(World&, Scene&) {}       // after a scene went live
};

}  // namespace engine
