#pragma once
// Input events relayed in and out: a stand-in player's feed (the game's bot) goes in at every
// input step, and a recording of the session hears every device event the back end takes.
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/event.h"

namespace engine {

class World;
class InputFeed;

class InputRelay {
 public:
  // A recording of the session: the back end raises each device event it takes (a key, the
  // mouse's motion, a touch, a controller's button or axis, the window's focus or size) as an
  // input-script event without its frame (docs/scenarios.md), during the input step that reads
  // it. Recording runs while anyone listens.
  Event<const nlohmann::json&> OnRecord;
  bool recording() const { return !OnRecord.empty(); }
  void Record(const nlohmann::json& event) const { OnRecord.Raise(event); }

  // A stand-in player plays through this: at every input step, after the devices have
  // reported, the feed gives its touches and presses. While a feed runs the desktop's keyboard
  // and mouse do not play (the pointer stays free). One feed at a time: BeginFeed ends the one
  // running and gives the life the new feeder subscribes OnFeed with; `owner` names it, so one
  // that ends only its own feed can tell.
  Event<World&, InputFeed&> OnFeed;
  const Lifetime& BeginFeed(std::string owner) {
    feed_ = Lifetime();  // the feed running before ends
    feederOwner_ = std::move(owner);
    return feed_;
  }
  void EndFeed() {
    feed_.End();
    feederOwner_.clear();
  }
  bool fed() const { return !OnFeed.empty(); }
  const std::string& feederOwner() const { return feederOwner_; }

 private:
  Lifetime feed_;
  std::string feederOwner_;
};

}  // namespace engine
