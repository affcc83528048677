// Any bytes as a scenario file: every key and type is checked before the run, or the file is
// refused with reasons. The expectations of one that parses are checked against a run of its
// scene, so the checker meets any expectation against a real dump and trace. Runs are kept per
// scene and seed (a scene's navigation mesh takes a third of a second to build), cut to a few
// frames; the input-script target plays inputs into runs.
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/scenario.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yffuzz::SetUpOnce();
  yf::Scenario scenario;
  std::vector<std::string> errors;
  // Read as the game reads a scenario file. Relative scene paths reach the scenario fixtures,
  // as they do for the shipped scenarios.
  if (!yf::ParseScenarioText(yffuzz::Text(data, size), "fuzz.scenario.json", YF_FUZZ_SCENARIOS_DIR "/hud", scenario,
                             errors)) {
    yffuzz::Require(!errors.empty());
    return 0;
  }
  static std::map<std::pair<std::string, uint64_t>, yf::HeadlessResult> runs;
  auto key = std::make_pair(scenario.options.scene, scenario.options.seed % 4);
  auto it = runs.find(key);
  if (it == runs.end()) {
    if (runs.size() >= 64) runs.clear();  // scene names are fuzzed too: keep the cache small
    yf::Scenario plain;
    plain.options = scenario.options;
    plain.options.seed = key.second;
    plain.options.frames = 12;
    plain.options.inputScript.clear();
    yf::HeadlessResult r;
    (void)yf::RunScenario(plain, &r, {}, /*keepTrace=*/true);
    it = runs.emplace(key, std::move(r)).first;
  }
  (void)yf::CheckExpectations(scenario, it->second);
  (void)engine::JsonText(it->second.dump, 2);
  return 0;
}
