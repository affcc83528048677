#pragma once
// How a reader of data (a scene file, a file of any kind, ...) says what it found wrong: a Status
// listing each problem with the file, the object path and the field it concerns. Bad data is
// reported this way (or as a Log::Warning where a run carries on past it), never asserted; a
// programmer's mistake is YF_ASSERT's (engine/core/assert.h). See docs/engine-api.md, "Errors".
#include <string>
#include <vector>

namespace engine {

struct LoadError {
  std::string file;
  std::string objectPath;  // empty for problems of the file as a whole
  std::string field;       // "Component.field", or empty
  std::string message;
  // "file: object path: Component.field: message", leaving out the empty parts.
  std::string ToString() const;
};

std::string FormatErrors(const std::vector<LoadError>& errors);

struct Status {
  std::vector<LoadError> errors;

  bool ok() const { return errors.empty(); }
  // Adds a problem; returns the status, so a reader can `return status.Fail(...)`.
  Status& Fail(std::string file, std::string objectPath, std::string field, std::string message);
  // The first problem's message alone ("" when ok), for a caller that words its own sentence.
  const std::string& firstMessage() const;
  // Every problem, one a line.
  std::string ToString() const { return FormatErrors(errors); }
};

}  // namespace engine
