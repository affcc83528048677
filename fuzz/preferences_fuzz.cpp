// Any bytes as the preferences store: it reads as a store or is refused with a reason, never
// crashes. A store that reads, written again, reads back as the same values.
#include "engine/storage/preferences.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yffuzz::SetUpOnce();
  yffuzz::Outputs out;
  std::map<std::string, engine::PreferenceValue, std::less<>> values;
  const engine::Status read = engine::Preferences::Parse(yffuzz::Text(data, size), values);
  if (read.ok()) {
    const std::string written = engine::Preferences::Serialize(values);
    std::map<std::string, engine::PreferenceValue, std::less<>> again;
    yffuzz::Require(engine::Preferences::Parse(written, again).ok() && again == values);
  } else {
    yffuzz::Require(!read.firstMessage().empty());
    engine::Log::Warning("preferences: " + read.firstMessage());
  }
  out.Write();
  return 0;
}
