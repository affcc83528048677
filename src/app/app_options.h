#pragma once
// What the command line asks for; every mode and every engine service reads its settings here.
#include <cstdint>
#include <string>

#include "bot/bot_skill.h"

namespace yf {

struct AppOptions {
  bool headless = false;
  std::string assetsDir;      // --assets DIR; "" : found beside the executable (app/assets_location.h)
  std::string dataDir;        // "" : the platform's per-user directory (or YF_DATA_DIR)
  std::string scene;          // a shipped scene name or a scene file path; "" : "MainMenu"
  double seconds = -1;        // run length; < 0 : not given
  long frames = -1;           // run length in frames; < 0 : not given
  float dt = 1.0f / 60.0f;    // fixed frame delta of a headless run
  uint64_t seed = 1;
  bool seedGiven = false;     // --seed was given (a recorded session's own seed yields to it)
  std::string inputScript;    // --input FILE
  std::string dumpFile;       // --dump FILE
  std::string traceFile;      // --trace FILE
  std::string scenarioFile;   // --check-scenario FILE
  std::string recordFile;     // --record FILE: the window's session as an input script
  bool bot = false;           // --bot: the player bot plays
  bool botTellsRounds = false; // each round the bot ends is a line on stdout (the command line's runs)
  long botRounds = -1;        // --bot-rounds N: a headless run ends once the bot has played N rounds
  BotSkill botSkill;          // --bot-skill novice|expert (default expert)
  bool botSkillGiven = false;
  long statusEvery = -1;      // --status-every N: a headless run prints its frame, time and objects every N frames
  // The window.
  std::string screenshotFile; // --screenshot FILE: a PNG after --frames N (default 1), then quit
  int windowWidth = 1280;     // --size WxH
  int windowHeight = 720;
  bool fullScreen = false;    // --fullscreen
  bool windowGiven = false;   // --size or --fullscreen: the stored window settings stay unused
  bool vsync = true;          // --no-vsync turns it off
  float dpi = 0;              // --dpi N: the display's density where the system misreports it
  bool gles = false;          // --gles: OpenGL ES 3.0 (also picked by itself without a desktop context)
};

}  // namespace yf
