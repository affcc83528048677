// Any bytes as a command line (arguments split at NUL bytes): it parses or names what is wrong;
// what parses makes a run the runner accepts or refuses with a reason. Nothing is run, so no
// file named on the fuzzed line is touched.
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_runner.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yffuzz::SetUpOnce();
  const std::string_view text = yffuzz::Text(data, size);
  std::vector<std::string> args = {"yulefire"};
  for (size_t start = 0; start <= text.size() && args.size() < 64;) {
    const size_t end = std::min(text.find('\0', start), text.size());
    args.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  yf::AppOptions options;
  std::string error;
  const yf::CommandAction action = yf::ParseCommandLine(int(argv.size()), argv.data(), options, error);
  if (action == yf::CommandAction::Error) {
    yffuzz::Require(!error.empty());
  } else if (options.headless) {
    // The checks a headless run makes before it starts: a run length it can count.
    if (yf::RunLengthProblem(options).empty()) {
      const long frames = yf::RunLength(options);
      yffuzz::Require(frames >= 0 && frames <= yf::kMaxRunFrames);
    }
  }
  return 0;
}
