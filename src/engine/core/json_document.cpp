#include "engine/core/json_document.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/echo_text.h"

namespace qor::engine {
namespace {

// The longest a parse error's own words may run in a refusal line.
constexpr size_t MaxErrorChars = 160;

// nlohmann's messages open with "[json.exception.parse_error.101] "; the
// rest says where and what.
std::string WithoutExceptionTag(std::string message) {
  if (message.starts_with("[json.exception.")) {
    if (const auto end = message.find("] "); end != std::string::npos) message.erase(0, end + 2);
  }
  return message;
}

// Builds the document from the parser's events. Objects are filled by
// appending: below IndexedKeys keys a repeated key is found by a walk of
// the object, above by a key index, so no insertion costs more than a
// logarithm of the object's size (the ordered object's own insertion walks
// every key, which made many keys quadratic).
class DocumentBuilder {
 public:
  explicit DocumentBuilder(size_t maxDepth) : maxDepth_(maxDepth) {}

  Json Take() { return std::move(root_); }

  bool null() { return Place(Json(nullptr)); }
  bool boolean(bool value) { return Place(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return Place(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return Place(Json(value)); }
  bool number_float(Json::number_float_t value, const std::string&) { return Place(Json(value)); }
  bool string(std::string& value) { return Place(Json(std::move(value))); }
  bool binary(Json::binary_t&) { return Fail("not JSON: binary data"); }

  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(std::string& key) {
    open_.back().key = std::move(key);
    return true;
  }

  // Syntax errors leave as the library's own parse_error, the failure a
  // launch's warning names.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    if (const auto* syntax = dynamic_cast<const Json::parse_error*>(&error)) throw *syntax;
    return Fail("not JSON: " + OneLine(WithoutExceptionTag(error.what()), MaxErrorChars));
  }

 private:
  static constexpr size_t IndexedKeys = 16;

  struct OpenContainer {
    Json* value = nullptr;
    std::string key;  // of an object: the key of the next member
    std::unique_ptr<std::map<std::string, size_t, std::less<>>> index;
  };

  [[noreturn]] static bool Fail(const std::string& message) { throw JsonDocumentError(message); }

  // The new value's place: the root, an array's next element, or an
  // object's member under the pending key. A container that is open is
  // always the last value of its parent, so the pointers kept in open_ stay
  // valid while the parent is not growing.
  Json* Put(Json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    OpenContainer& parent = open_.back();
    if (parent.value->is_array()) {
      auto& array = parent.value->get_ref<Json::array_t&>();
      array.push_back(std::move(value));
      return &array.back();
    }
    return PutMember(parent, std::move(value));
  }

  Json* PutMember(OpenContainer& parent, Json&& value) {
    auto& object = parent.value->get_ref<Json::object_t&>();
    auto& members = static_cast<Json::object_t::Container&>(object);
    if (!parent.index && members.size() >= IndexedKeys) {
      parent.index = std::make_unique<std::map<std::string, size_t, std::less<>>>();
      for (size_t i = 0; i < members.size(); ++i)
        parent.index->emplace(members[i].first, i);
    }
    if (parent.index) {
      const auto [found, added] = parent.index->emplace(parent.key, members.size());
      if (!added) return &(members[found->second].second = std::move(value));
    } else {
      for (auto& member : members) {
        if (member.first == parent.key) return &(member.second = std::move(value));
      }
    }
    members.emplace_back(std::move(parent.key), std::move(value));
    return &members.back().second;
  }

  bool Place(Json&& value) {
    Put(std::move(value));
    return true;
  }

  bool Open(Json&& container) {
    if (open_.size() >= maxDepth_) {
      return Fail("nested deeper than " + std::to_string(maxDepth_) + " levels");
    }
    Json* placed = Put(std::move(container));
    open_.push_back(OpenContainer{placed, {}, nullptr});
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  size_t maxDepth_;
  Json root_;
  std::vector<OpenContainer> open_;
};

}  // namespace

std::string JsonDocumentRefusal(const std::exception& failure) {
  if (dynamic_cast<const Json::exception*>(&failure) != nullptr) {
    return "not JSON: " + OneLine(WithoutExceptionTag(failure.what()), MaxErrorChars);
  }
  return OneLine(failure.what(), MaxErrorChars);
}

std::string TooLongMessage(size_t bytes, size_t maxBytes) {
  return std::to_string(bytes) + " bytes, above the limit of " + std::to_string(maxBytes);
}

Json ParseJsonDocument(std::string_view text, const JsonLimits& limits) {
  if (text.size() > limits.maxBytes)
    throw JsonDocumentError(TooLongMessage(text.size(), limits.maxBytes));
  // The parser takes a NUL byte for the end of the text, so whatever follows
  // one would go unread. No JSON text holds a raw NUL, not even in a string.
  if (const void* nul = std::memchr(text.data(), '\0', text.size())) {
    const auto offset = static_cast<const char*>(nul) - text.data();
    throw JsonDocumentError("not JSON: a NUL byte at offset " + std::to_string(offset));
  }
  DocumentBuilder builder(limits.maxDepth);
  Json::sax_parse(text.begin(), text.end(), &builder);
  return builder.Take();
}

}  // namespace qor::engine
