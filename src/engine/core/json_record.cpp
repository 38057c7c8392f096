/*
 * Fills typed record fields from JSON values, refusing a wrong type or an out-of-range number with
 * JsonRecordError, and turns values back into JSON. JsonFields looks a member up by key, and the
 * ReadJsonValue overload for the field's type checks the value before assigning it, so a refused
 * value leaves the field as it was. Refusals of a value's type or range go through Refuse, which
 * joins the path, the value found and the expected kind into one sentence. DumpJson is the way out
 * to text.
 */
#include "engine/core/json_record.h"

#include <cmath>
#include <limits>

#include "engine/core/json_writer.h"
#include "engine/core/number_text.h"

namespace qor::engine {
namespace {

std::string Describe(const std::string& path) {
  return path.empty() ? "the document" : path;
}

// "a string", "an array", or the number itself, for "X is ..., expected ...".
std::string DescribeValue(const Json& value) {
  // A number is quoted by value because a range refusal needs it: "is 3000000000, expected a
  // 32-bit integer".
  if (value.is_number()) return value.dump();
  const std::string type = value.type_name();
  // Position 0 means the name starts with a vowel: "array" gets "an", while "string" has its first
  // vowel at 3 and gets "a".
  const bool vowel = type.find_first_of("aeiou") == 0;
  return (vowel ? "an " : "a ") + type;
}

[[noreturn]] void Refuse(const JsonPath& path, const Json& value, std::string_view expected) {
  throw JsonRecordError(Describe(path.Text()) + " is " + DescribeValue(value) + ", expected " +
                        std::string(expected));
}

}  // namespace

std::string DumpJson(const Json& value, bool replaceInvalidUtf8) {
  // With ASCII-only output off, the dump leaves characters above ASCII as raw UTF-8, C1 controls
  // among them, hence the escaping pass afterwards.
  std::string text = value.dump(
      -1, ' ', false,
      replaceInvalidUtf8 ? Json::error_handler_t::replace : Json::error_handler_t::strict);
  EscapeTerminalControls(text);
  return text;
}

std::string JsonChildPath(const std::string& path, std::string_view key) {
  // At the document's root the key stands alone, without a leading dot.
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string JsonElementPath(const std::string& path, size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

// Recurses to the prefix, the only step without a parent, and appends on the way back: for
// items[3].tick, "items", then "[3]", then ".tick".
std::string JsonPath::Text() const {
  switch (step_) {
    case Step::Member:
      return JsonChildPath(parent_->Text(), name_);
    case Step::Element:
      return JsonElementPath(parent_->Text(), index_);
    case Step::Prefix:
      break;
  }
  return std::string(name_);
}

JsonFields::JsonFields(const Json& object, const JsonPath& path, MissingFields missing)
    : object_(object), path_(path), missing_(missing) {
  if (!object_.is_object()) Refuse(path_, object_, "an object");
}

// The temporary path is copied into path_, but the characters of `prefix` are only viewed and must
// outlive the fields.
JsonFields::JsonFields(const Json& object, std::string_view prefix, MissingFields missing)
    : JsonFields(object, JsonPath(prefix), missing) {}

// Null tells Read to leave the field alone. A key present with a JSON null counts as found and
// goes on to ReadJsonValue.
const Json* JsonFields::Find(std::string_view key) const {
  const auto found = object_.find(key);
  if (found != object_.end()) return &*found;
  if (missing_ == MissingFields::Refuse) {
    throw JsonRecordError(Describe(path_.Text()) + " has no " + std::string(key));
  }
  return nullptr;
}

void RequireJsonArray(const Json& value, const JsonPath& path) {
  if (!value.is_array()) Refuse(path, value, "an array");
}

void ReadJsonValue(const Json& value, const JsonPath& path, MissingFields, int32_t& field) {
  constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
  constexpr int64_t highest = std::numeric_limits<int32_t>::max();
  // Unsigned comes first because is_number_integer also holds for unsigned numbers; read as
  // int64_t, 18446744073709551615 would turn into -1 and pass the range check.
  if (value.is_number_unsigned()) {
    const auto number = value.get<uint64_t>();
    if (number > static_cast<uint64_t>(highest)) Refuse(path, value, "a 32-bit integer");
    field = static_cast<int32_t>(number);
    return;
  }
  if (value.is_number_integer()) {
    const auto number = value.get<int64_t>();
    if (number < lowest || number > highest) Refuse(path, value, "a 32-bit integer");
    field = static_cast<int32_t>(number);
    return;
  }
  // Numbers written with a fraction land here too, so 3.0 is refused although it is whole.
  Refuse(path, value, "an integer");
}

void ReadJsonValue(const Json& value, const JsonPath& path, MissingFields, float& field) {
  if (!value.is_number()) Refuse(path, value, "a number");
  const auto number = value.get<double>();
  // A number rounds to the nearest float. Up to half a step above the largest
  // float it rounds to that float (the writer's shortest text of the largest
  // float is such a number, 3.4028235e+38); beyond that it would overflow,
  // and the conversion would be undefined, so it is refused.
  constexpr double largest = std::numeric_limits<float>::max();
  constexpr double overflow = 0x1.ffffffp127;  // largest + half its step: rounds up to infinity
  // Written as a negated "less than" so that not-a-number, which fails each comparison, is refused
  // as well.
  if (!(std::fabs(number) < overflow)) Refuse(path, value, "a 32-bit float");
  field =
      static_cast<float>(std::fabs(number) <= largest ? number : std::copysign(largest, number));
}

void ReadJsonValue(const Json& value, const JsonPath& path, MissingFields, bool& field) {
  if (!value.is_boolean()) Refuse(path, value, "true or false");
  field = value.get<bool>();
}

void ReadJsonValue(const Json& value, const JsonPath& path, MissingFields, std::string& field) {
  if (!value.is_string()) Refuse(path, value, "a string");
  field = value.get<std::string>();
}

void ReadJsonValue(const Json& value, const JsonPath& path, MissingFields missing,
                   std::optional<std::string>& field) {
  if (value.is_null()) {
    field.reset();
    return;
  }
  // Read into a local first, so a refused value does not disturb the optional.
  std::string text;
  ReadJsonValue(value, path, missing, text);
  field = std::move(text);
}

Json JsonFloat(float value) {
  if (!std::isfinite(value)) return nullptr;
  // The writer prints a double in its shortest form.
  return WidenedShortest(value);
}

// Null here reads back as an empty optional, so an absent text and an empty string stay distinct.
Json JsonText(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  return *text;
}

}  // namespace qor::engine
