#pragma once
// The controls file: one line per binding, "Action=keyCode,axisName,invert,scaler", for example
//   Fire=331,,False,1
//   LookHorizontal=-1,JoystickX,True,0.5
// Written by the configuration menu in table order; read by both the menu and the in-game
// bindings, over the bindings already in force. See docs/controls-file.md.
#include <string>
#include <string_view>
#include <vector>

#include "input/binding_table.h"

namespace engine {
class DataDirectory;
}

namespace yf {

// Reads `lines` in order over `table`. A line replaces its action's record whole, keeping the
// kind the table holds; actions the lines do not mention keep their binding. Lines of the wrong
// shape or naming no action of the table are skipped silently; a line whose key code or scaler
// is not a number is skipped with a warning naming `source` and the line number, and reading
// goes on with the next line.
void ReadControlsLines(const std::vector<std::string>& lines, BindingTable& table,
                       std::string_view source);

// Whether anything is at `path` (a full path inside `directory`): a controls file, or something
// in its place that reading it will warn about.
bool ControlsFileExists(const engine::DataDirectory& directory, std::string_view path);

// Reads the controls file at `path` (a full path inside `directory`) over `table` as above. A
// missing file is not an error: the table stays as it is and the result is false.
bool LoadControlsFile(const engine::DataDirectory& directory, std::string_view path,
                      BindingTable& table);

// Creates or replaces the controls file at `path` (a full path inside `directory`) with
// ControlsFileText(table), atomically. False, with a warning, when it could not be written.
bool SaveControlsFile(engine::DataDirectory& directory, std::string_view path, const BindingTable& table);

// One line of the file for `action`, without a line terminator.
std::string ControlsLine(std::string_view action, const ButtonInfo& info);
// The whole file for `table`, one line per action in table order, each ended by "\n".
std::string ControlsFileText(const BindingTable& table);

// The scaler as written: general notation, at most 7 significant digits, "." as the decimal
// separator whatever the locale (1, 0.5, 0.7254902).
std::string FormatScaler(float scaler);

}  // namespace yf
