// Any bytes as an input script: it parses or is refused with reasons; a script that parses is
// played into the shipped main menu for a few frames (widgets, operation calls, devices,
// stored preferences), and the run's dump and trace are written.
#include <unistd.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yffuzz::SetUpOnce();
  // Read as the game reads a script file, so the fuzzer meets the game's own parser and limits.
  yf::InputScript script;
  std::vector<std::string> errors;
  if (!script.ParseText(yffuzz::Text(data, size), "fuzz.json", errors)) {
    yffuzz::Require(!errors.empty());
    return 0;
  }
  // A fresh data directory each time, so one input's stored values never reach the next.
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("yulefire-fuzz-input-" + std::to_string(::getpid()));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  yf::AppOptions options;
  options.scene = "MainMenu";
  options.dataDir = dir.string();
  options.frames = 12;
  const yf::HeadlessResult r = yf::RunHeadless(options, &script, nullptr, /*keepTrace=*/true);
  yffuzz::Require(r.sceneLoaded);
  (void)engine::JsonText(r.dump, 2);
  return 0;
}
