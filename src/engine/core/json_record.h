#pragma once
// Plain records to and from JSON. A record reads its fields by name through
// JsonFields and writes them in declaration order into an ordered object.
// Keys a record does not know are ignored; a value of the wrong JSON type, or
// a number outside the field's range, raises JsonRecordError naming the field
// by its path in the document ("items[7].lane is a string, expected an
// integer").
//
// A record type R takes part by providing, next to its declaration:
//   void ReadJson(JsonFields& fields, R& record);   // reads each field
//   Json ToJson(const R& record);                   // writes each field

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qor::engine {

using Json = nlohmann::ordered_json;

// The compact text of `value` as the game and the tools write every JSON:
// the library's dump with DEL and C1 controls escaped (EscapeTerminalControls
// in json_writer.h). Text that is not UTF-8 throws, or with `replace` becomes
// U+FFFD.
std::string DumpJson(const Json& value, bool replaceInvalidUtf8 = false);

class JsonRecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a key absent from the text means: the field keeps its default (the
// launch configuration), or the record is refused (the replay verifier).
enum class MissingFields { KeepDefaults, Refuse };

// The path of a member or element, for messages: "items", "items[3].tick".
std::string JsonChildPath(const std::string& path, std::string_view key);
std::string JsonElementPath(const std::string& path, size_t index);

// Where a value lies in its document, as steps from a prefix: each step is
// a small record on the reader's stack that points at the step before it.
// Reading spells no path out; its text is made only for the message of a
// refused value, so that a course of thousands of items costs no string per
// field.
class JsonPath {
 public:
  // The document itself (an empty prefix), or the value a caller names by
  // `prefix` ("course"). The prefix must outlive the path.
  explicit JsonPath(std::string_view prefix = {}) : name_(prefix) {}

  // A member or an element of the value here; this path must outlive it.
  JsonPath Member(std::string_view key) const { return JsonPath(this, Step::Member, key, 0); }
  JsonPath Element(size_t index) const { return JsonPath(this, Step::Element, {}, index); }

  // "items[3].tick", as JsonChildPath and JsonElementPath spell it.
  std::string Text() const;

 private:
  enum class Step { Prefix, Member, Element };
  JsonPath(const JsonPath* parent, Step step, std::string_view name, size_t index)
      : parent_(parent), step_(step), name_(name), index_(index) {}

  const JsonPath* parent_ = nullptr;
  Step step_ = Step::Prefix;
  std::string_view name_;  // the prefix or the member's key
  size_t index_ = 0;
};

// The fields of one JSON object, read into a record.
class JsonFields {
 public:
  // Throws JsonRecordError unless `object` is a JSON object. `path` must
  // outlive the fields.
  JsonFields(const Json& object, const JsonPath& path, MissingFields missing);
  // The fields of a document's object named by `prefix` ("" for the document).
  JsonFields(const Json& object, std::string_view prefix, MissingFields missing);

  // Reads `key` into `field` when present; see MissingFields for absent keys.
  template <class Field>
  void Read(std::string_view key, Field& field);

  std::string Path() const { return path_.Text(); }
  MissingFields Missing() const { return missing_; }

 private:
  const Json* Find(std::string_view key) const;

  const Json& object_;
  JsonPath path_;
  MissingFields missing_;
};

// One value read into one field. Overloads for the scalar field types, then
// optional texts, shared read-only records, arrays and records.
void ReadJsonValue(const Json& value, const JsonPath& path, MissingFields missing, int32_t& field);
void ReadJsonValue(const Json& value, const JsonPath& path, MissingFields missing, float& field);
void ReadJsonValue(const Json& value, const JsonPath& path, MissingFields missing, bool& field);
void ReadJsonValue(const Json& value, const JsonPath& path, MissingFields missing,
                   std::string& field);
void ReadJsonValue(const Json& value, const JsonPath& path, MissingFields missing,
                   std::optional<std::string>& field);

template <class Record>
void ReadJsonValue(const Json& value, const JsonPath& path, MissingFields missing, Record& record) {
  JsonFields fields(value, path, missing);
  ReadJson(fields, record);
}

template <class Record>
void ReadJsonValue(const Json& value, const JsonPath& path, MissingFields missing,
                   std::shared_ptr<const Record>& field) {
  if (value.is_null()) {
    field.reset();
    return;
  }
  auto record = std::make_shared<Record>();
  ReadJsonValue(value, path, missing, *record);
  field = std::move(record);
}

// Throws JsonRecordError unless `value` is an array.
void RequireJsonArray(const Json& value, const JsonPath& path);

template <class Element>
void ReadJsonValue(const Json& value, const JsonPath& path, MissingFields missing,
                   std::vector<Element>& field) {
  RequireJsonArray(value, path);
  std::vector<Element> elements(value.size());
  for (size_t i = 0; i < elements.size(); ++i) {
    ReadJsonValue(value[i], path.Element(i), missing, elements[i]);
  }
  field = std::move(elements);
}

template <class Field>
void JsonFields::Read(std::string_view key, Field& field) {
  if (const Json* value = Find(key)) ReadJsonValue(*value, path_.Member(key), missing_, field);
}

// Reads a whole record from a JSON value; `path` prefixes the field paths of
// error messages.
template <class Record>
Record ReadRecord(const Json& value, MissingFields missing, const std::string& path = "") {
  Record record;
  ReadJsonValue(value, JsonPath(path), missing, record);
  return record;
}

// A 32-bit float as a JSON number whose text is the shortest that reads back
// to the same float (10.5, 0.15, not 0.15000000596046448). Not-a-number and
// infinities, which JSON cannot carry, become null.
Json JsonFloat(float value);

// An optional text: the string, or null when absent.
Json JsonText(const std::optional<std::string>& text);

// A list of records or scalars as a JSON array, each element by ToJson or as is.
template <class Element>
Json JsonArray(const std::vector<Element>& elements) {
  Json array = Json::array();
  for (const Element& element : elements) {
    if constexpr (std::is_arithmetic_v<Element> || std::is_same_v<Element, std::string>) {
      array.push_back(element);
    } else {
      array.push_back(ToJson(element));
    }
  }
  return array;
}

}  // namespace qor::engine
