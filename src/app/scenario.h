#pragma once
// Scenario files: a headless run and what its dump and trace must show (docs/scenarios.md).
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_options.h"
#include "app/headless_runner.h"

namespace yf {

struct Scenario {
  std::string file;
  AppOptions options;
  nlohmann::json input = nlohmann::json::array();
  nlohmann::json expect = nlohmann::json::array();
  nlohmann::json trace = nlohmann::json::array();
  nlohmann::json preferences;  // stored before the scene loads (null: none)
  // Files put into the run's data directory before it starts (settings files such as ads.json):
  // file name to content, a JSON value written as JSON or a string written as it is.
  nlohmann::json dataFiles = nlohmann::json::object();
  std::vector<std::string> loadErrors;  // texts the scene's load errors must contain
};

// Reads a scenario file; paths inside it are relative to the file. False with reasons in `errors`.
bool LoadScenario(const std::string& path, Scenario& scenario, std::vector<std::string>& errors);
// The text of a scenario file, read as LoadScenario reads it; relative paths in it are taken
// from `baseDir`.
bool ParseScenarioText(std::string_view text, const std::string& source, const std::string& baseDir, Scenario& scenario,
                       std::vector<std::string>& errors);
bool ParseScenario(const nlohmann::json& j, const std::string& baseDir, Scenario& scenario,
                   std::vector<std::string>& errors);

// What `result` fails of the scenario's expectations (empty: it passes).
std::vector<std::string> CheckExpectations(const Scenario& scenario, const HeadlessResult& result);
// What is wrong with the shape of one dump or trace expectation (unknown keys, values of the
// wrong type); "" when it is well formed.
std::string DumpExpectationProblem(const nlohmann::json& expectation);
std::string TraceExpectationProblem(const nlohmann::json& expectation);
// One dump expectation or one trace expectation; "" when it holds.
std::string CheckDumpExpectation(const nlohmann::json& expectation, const nlohmann::json& dump);
std::string CheckTraceExpectation(const nlohmann::json& expectation, const std::vector<nlohmann::json>& trace);

// Runs a scenario in a fresh data directory and checks it. The trace is written to `traceFile`
// when given, and held in memory when the scenario has trace expectations or `keepTrace` asks.
std::vector<std::string> RunScenario(const Scenario& scenario, HeadlessResult* out = nullptr,
                                     const std::string& traceFile = {}, bool keepTrace = false);

// --check-scenario FILE: 0 when it passes, 1 when it fails, 2 when the file is not a scenario.
// `options` supplies --dump and --trace (written for a look at a failing run).
int CheckScenarioCommand(const std::string& path, const AppOptions& options);

}  // namespace yf
