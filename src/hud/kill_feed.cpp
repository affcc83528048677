/*
 * Shows recent notices on a fixed set of text lines. AddKill and AddNotice put a time-stamped
 * notice at the front of the list; Update drops the expired ones and sets the lines' text and
 * alpha from what is left, so a notice moves down a line simply by its index. Start must store the
 * lines' alphas before Update overwrites them.
 */
#include "hud/kill_feed.h"

#include <algorithm>

namespace yf {

void KillFeed::Register() {
  engine::Reflect<KillFeed>("KillFeed")
      .Field("lines", &KillFeed::lines)
      .Field("holdSeconds", &KillFeed::holdSeconds)
      .Field("fadeSeconds", &KillFeed::fadeSeconds)
      .Operation("AddNotice", &KillFeed::AddNotice);
}

std::string KillFeed::NoticeText(const std::string& name, int points) {
  if (points == 0) return name;
  return name + (points > 0 ? " +" : " ") + std::to_string(points);
}

void KillFeed::Start() {
  peaks.clear();
  // An empty handle still gets an entry, so that peaks and lines share an index.
  for (const auto& line : lines) peaks.push_back(line ? line->color.w : 1.0f);
  Update();
}

void KillFeed::AddKill(const std::string& name, int points) { AddNotice(NoticeText(name, points)); }

void KillFeed::AddNotice(std::string text) {
  notices.insert(notices.begin(), Notice{std::move(text), time().gameTime});
  if (notices.size() > lines.size()) notices.resize(lines.size());
  Update();
}

void KillFeed::Update() {
  const double now = time().gameTime;
  const double life = double(holdSeconds) + double(fadeSeconds);
  notices.erase(std::remove_if(notices.begin(), notices.end(),
                               [&](const Notice& n) { return now - n.shownAt >= life; }),
                notices.end());
  for (size_t i = 0; i < lines.size(); ++i) {
    engine::Text* line = lines[i].Get();
    if (!line) continue;
    const float peak = i < peaks.size() ? peaks[i] : 1.0f;
    if (i >= notices.size()) {
      if (!line->text.empty()) line->text.clear();
      line->color.w = peak;
      continue;
    }
    const double age = now - notices[i].shownAt;
    // With the defaults, an age of 2.3 s is 0.3 s into the fade: 1 - 0.3 / 0.75 = 0.6.
    const float fade = age <= holdSeconds || fadeSeconds <= 0
                           ? 1.0f
                           : std::clamp(float(1.0 - (age - holdSeconds) / fadeSeconds), 0.0f, 1.0f);
    if (line->text != notices[i].text) line->text = notices[i].text;
    line->color.w = peak * fade;
  }
}

}  // namespace yf
