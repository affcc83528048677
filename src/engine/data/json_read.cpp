#include "engine/data/json_read.h"

#include <set>

namespace engine {

namespace {

using json = nlohmann::json;

// Builds the document as the library's own DOM parser does, stopping at the first level past
// the limit, and keeping the keys of each open object to report a key given twice.
class LimitedDomParser {
 public:
  LimitedDomParser(json& root, size_t maxDepth, size_t maxBytes, const std::string& file, Status& duplicates)
      : dom_(root, /*allow_exceptions=*/false), maxDepth_(maxDepth), maxBytes_(maxBytes), file_(file), duplicates_(duplicates) {}

  // Why the text was refused, "" while it is not.
  const std::string& problem() const { return problem_; }

  bool null() { return Value(0) && dom_.null(); }
  bool boolean(bool v) { return Value(0) && dom_.boolean(v); }
  bool number_integer(json::number_integer_t v) { return Value(0) && dom_.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Value(0) && dom_.number_unsigned(v); }
  bool number_float(json::number_float_t v, const json::string_t& s) { return Value(0) && dom_.number_float(v, s); }
  bool string(json::string_t& v) { return Value(HeapText(v)) && dom_.string(v); }
  bool binary(json::binary_t& v) { return Value(v.size() + 16) && dom_.binary(v); }

  bool start_object(size_t n) { return Open(true) && dom_.start_object(n); }
  bool start_array(size_t n) { return Open(false) && dom_.start_array(n); }
  bool end_object() { return Close(), dom_.end_object(); }
  bool end_array() { return Close(), dom_.end_array(); }

  bool key(json::string_t& k) {
    if (!Spend(HeapText(k))) return false;
    Level& level = levels_.back();
    if (!level.keys.insert(k).second && duplicates_.errors.size() < kMaxReported) {
      const std::string where = Pointer();
      duplicates_.Fail(file_, where, Short(k), "key \"" + Short(k) + "\" given twice in " + where);
    }
    level.key = k;
    return dom_.key(k);
  }

  template <class Exception>
  bool parse_error(size_t, const std::string&, const Exception& e) {
    if (problem_.empty()) problem_ = SyntaxProblem(e.what());
    return dom_.parse_error(0, std::string(), e);
  }

 private:
  static constexpr size_t kMaxReported = 100;

  // A name from the file, as a message shows it: never more than a short line of it.
  static std::string Short(const std::string& name) { return name.size() > 60 ? name.substr(0, 60) + "..." : name; }

  struct Level {
    bool object = false;
    size_t index = 0;  // elements begun so far (arrays)
    std::string key;   // the last key read (objects)
    std::set<std::string, std::less<>> keys;
  };

  // What the document's values take, as the library holds them (a little over, never under):
  // a place in an array (16 bytes, and its array's spare capacity), a member of an object (a
  // tree node: links, the key and the value), an object's or an array's own block, and the text
  // of a string too long to be kept inside its value.
  static constexpr size_t kArrayPlace = 40, kObjectMember = 96, kObjectBlock = 64, kArrayBlock = 40;
  static size_t HeapText(const std::string& s) { return s.size() > 15 ? s.size() + 17 : 0; }

  bool Spend(size_t bytes) {
    spent_ += bytes;
    if (spent_ <= maxBytes_) return true;
    if (problem_.empty()) {
      problem_ = "would take more than " + std::to_string(maxBytes_ >> 20) +
                        " MB to hold once read (values too many for the size of the file)";
    }
    return false;
  }

  // A value (or the start of one) takes the next place of an open array, or the member its
  // key opened.
  bool Value(size_t heapBytes) {
    size_t place = 0;
    if (!levels_.empty()) {
      if (levels_.back().object) {
        place = kObjectMember;
      } else {
        ++levels_.back().index;
        place = kArrayPlace;
      }
    }
    return Spend(place + heapBytes);
  }

  bool Open(bool object) {
    if (!Value(object ? kObjectBlock : kArrayBlock)) return false;
    if (levels_.size() >= maxDepth_) {
      problem_ = "nested deeper than the limit of " + std::to_string(maxDepth_) + " levels (at " + Pointer() + ")";
      return false;
    }
    Level level;
    level.object = object;
    levels_.push_back(std::move(level));
    return true;
  }

  void Close() { levels_.pop_back(); }

  // The innermost open array or object, as a JSON pointer ("/objects/3/components"); long
  // ones are cut short.
  std::string Pointer() const {
    std::string p;
    for (size_t i = 0; i + 1 < levels_.size(); ++i) {
      const Level& l = levels_[i];
      p += "/" + (l.object ? Short(l.key) : std::to_string(l.index - 1));
      if (p.size() > 80) return p.substr(0, 80) + "...";
    }
    return p.empty() ? "the top level" : p;
  }

  // The library's message without its prefix and without the text it last read.
  static std::string SyntaxProblem(std::string what) {
    if (const size_t close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos) {
      what = what.substr(close + 2);
    }
    if (const size_t at = what.find("; last read: '"); at != std::string::npos) {
      const size_t expected = what.find("'; expected ", at);
      what = what.substr(0, at) + (expected == std::string::npos ? "" : "; " + what.substr(expected + 3));
    }
    return what.size() > 200 ? what.substr(0, 200) + "..." : what;
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  size_t maxDepth_;
  size_t maxBytes_;
  size_t spent_ = 0;
  const std::string& file_;
  Status& duplicates_;
  std::string problem_;
  std::vector<Level> levels_;
};

}  // namespace

Status ParseJsonText(std::string_view text, json& out, const std::string& file, size_t maxDepth) {
  Status duplicates;
  out = nullptr;
  LimitedDomParser parser(out, maxDepth, kMaxJsonBytesPerTextByte * text.size() + (1u << 20), file, duplicates);
  bool ok = false;
  std::string problem;
  try {
    ok = json::sax_parse(text.begin(), text.end(), &parser);
  } catch (const json::exception& e) {
    // An object or a list larger than the library can hold.
    problem = "too large to read";
  }
  if (!ok) {
    out = json(json::value_t::discarded);
    if (problem.empty()) problem = parser.problem().empty() ? "not valid JSON" : parser.problem();
    Status refused;
    refused.Fail(file, "", "", problem);
    return refused;
  }
  return duplicates;
}

}  // namespace engine
