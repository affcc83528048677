#pragma once
// The kill notices on the HUD: a short line naming what the player destroyed and the points it
// gave ("Snow Brute +10"), newest on top, each held for `holdSeconds` of game time and then
// fading out over `fadeSeconds`. As many notices show at once as there are lines.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace yf {

class KillFeed : public engine::Component {
 public:
  static void Register();

  // Level data: the text lines, top first; each line's alpha is its peak.
  std::vector<engine::ComponentHandle<engine::Text>> lines;
  float holdSeconds = 2.0f;
  float fadeSeconds = 0.75f;

  void Start();
  void Update();
  void AddKill(const std::string& name, int points);
  // A notice line as given, for level scripts.
  void AddNotice(std::string text);

  // "Snow Brute +10"; a kill worth nothing shows the name alone.
  static std::string NoticeText(const std::string& name, int points);

 private:
  struct Notice {
    std::string text;
    double shownAt;
  };
  std::vector<Notice> notices;  // newest first
  std::vector<float> peaks;     // per line
};

}  // namespace yf
