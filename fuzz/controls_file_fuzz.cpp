// Any bytes as a controls file, read over the default bindings: bad lines warn or are skipped,
// never crash. What was read, written back as a controls file, reads back as the same bindings.
#include "engine/storage/text_lines.h"
#include "fuzz/fuzz_support.h"
#include "input/controls_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yffuzz::SetUpOnce();
  yffuzz::Outputs out;
  yf::BindingTable table = yf::DefaultBindingTable();
  yf::ReadControlsLines(engine::SplitLines(yffuzz::Text(data, size)), table, "fuzz.ini");
  const std::string written = yf::ControlsFileText(table);
  yf::BindingTable again = yf::DefaultBindingTable();
  yf::ReadControlsLines(engine::SplitLines(written), again, "written.ini");
  yffuzz::Require(yf::ControlsFileText(again) == written);
  out.Write();
  return 0;
}
