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

// The fields of one JSON object, read into a record.
class JsonFields {
 public:
  // Throws JsonRecordError unless `object` is a JSON object.
  JsonFields(const Json& object, std::string path, MissingFields missing);

  // Reads `key` into `field` when present; see MissingFields for absent keys.
  template <class Field>
  void Read(std::string_view key, Field& field);

  const std::string& Path() const { return path_; }
  MissingFields Missing() const { return missing_; }

 private:
  const Json* Find(std::string_view key) const;

  const Json& object_;
  std::string path_;
  MissingFields missing_;
};

// One value read into one field. Overloads for the scalar field types, then
// optional texts, shared read-only records, arrays and records.
void ReadJsonValue(const Json& value, const std::string& path, MissingFields missing,
                   int32_t& field);
void ReadJsonValue(const Json& value, const std::string& path, MissingFields missing, float& field);
void ReadJsonValue(const Json& value, const std::string& path, MissingFields missing, bool& field);
void ReadJsonValue(const Json& value, const std::string& path, MissingFields missing,
                   std::string& field);
void ReadJsonValue(const Json& value, const std::string& path, MissingFields missing,
                   std::optional<std::string>& field);

template <class Record>
void ReadJsonValue(const Json& value, const std::string& path, MissingFields missing,
                   Record& record) {
  JsonFields fields(value, path, missing);
  ReadJson(fields, record);
}

template <class Record>
void ReadJsonValue(const Json& value, const std::string& path, MissingFields missing,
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
void RequireJsonArray(const Json& value, const std::string& path);

template <class Element>
void ReadJsonValue(const Json& value, const std::string& path, MissingFields missing,
                   std::vector<Element>& field) {
  RequireJsonArray(value, path);
  std::vector<Element> elements(value.size());
  for (size_t i = 0; i < elements.size(); ++i) {
    ReadJsonValue(value[i], JsonElementPath(path, i), missing, elements[i]);
  }
  field = std::move(elements);
}

template <class Field>
void JsonFields::Read(std::string_view key, Field& field) {
  if (const Json* value = Find(key))
    ReadJsonValue(*value, JsonChildPath(path_, key), missing_, field);
}

// Reads a whole record from a JSON value; `path` prefixes the field paths of
// error messages.
template <class Record>
Record ReadRecord(const Json& value, MissingFields missing, const std::string& path = "") {
  Record record;
  ReadJsonValue(value, path, missing, record);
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
