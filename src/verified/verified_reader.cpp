#include "verified/verified_reader.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace qor {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The white space JSON allows between tokens; nothing else counts as space.
bool IsSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// A short text held as the words its first and last eight bytes make in
// memory: a record's keys and flags in the writer's form are matched by a
// comparison or two rather than byte by byte. Only texts of up to sixteen
// bytes have one.
class Spelling {
 public:
  constexpr explicit Spelling(std::string_view text) : size_(text.size()) {
    const auto byte = [&](size_t i) -> uint64_t { return static_cast<unsigned char>(text[i]); };
    for (size_t i = 0; i < 8; ++i) {
      const bool in = i < size_;
      head_ |= (in ? byte(i) : 0) << Shift(i);
      headMask_ |= uint64_t{in ? 0xFFu : 0u} << Shift(i);
      if (size_ > 8) tail_ |= byte(size_ - 8 + i) << Shift(i);
    }
  }

  // How a member opens in the writer's form, `"key":` after `before`: the
  // record's brace, or the comma after the member before it. (A key of more
  // than twelve letters does not compile.)
  static constexpr Spelling MemberOpening(char before, std::string_view key) {
    char text[16] = {};
    const size_t size = key.size() + 4;
    text[0] = before;
    text[1] = '"';
    for (size_t i = 0; i < key.size(); ++i)
      text[i + 2] = key[i];
    text[size - 2] = '"';
    text[size - 1] = ':';
    return Spelling(std::string_view(text, size));
  }

  constexpr size_t Size() const { return size_; }

  // Whether the text at `at` opens with this one; the caller holds eight
  // bytes there, and as many as this text has.
  bool Opens(const char* at) const {
    if ((Word(at) & headMask_) != head_) return false;
    return size_ <= 8 || Word(at + size_ - 8) == tail_;
  }

 private:
  // Where byte `i` of a word lies in it.
  static constexpr unsigned Shift(size_t i) {
    return static_cast<unsigned>(8 * (std::endian::native == std::endian::little ? i : 7 - i));
  }
  static uint64_t Word(const char* at) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }

  size_t size_;
  uint64_t head_ = 0;
  uint64_t headMask_ = 0;
  uint64_t tail_ = 0;
};

// Every step returns false to decline the text; the reader then stops where
// it is, and nothing it read is used.
class Reader {
 public:
  Reader(std::string_view text, size_t maxDepth)
      : at_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

  bool AtEnd() {
    SkipSpace();
    return at_ == end_;
  }

  // The bytes not yet read.
  size_t Left() const { return static_cast<size_t>(end_ - at_); }

  // A string without escapes, with what is between its quotes: such a
  // string means what it spells.
  bool String(std::string_view& text) {
    SkipSpace();
    const char* const start = at_ + 1;
    if (!ScanString(false)) return false;
    text = std::string_view(start, static_cast<size_t>(at_ - 1 - start));
    return true;
  }

  // An integer written plainly that fits 32 bits. Fractions, exponents and
  // minus zero the document reader judges (it calls 3.0 a float).
  bool Int32(int32_t& value) {
    SkipSpace();
    const char* at = at_;
    if (!Integer(at, end_, value)) return false;
    if (at != end_ && (*at == '.' || *at == 'e' || *at == 'E')) return false;
    at_ = at;
    return true;
  }

  bool Bool(bool& value) {
    SkipSpace();
    if (Word("true")) {
      value = true;
      return true;
    }
    if (Word("false")) {
      value = false;
      return true;
    }
    return false;
  }

  // Any value, well formed and within the depth, read for nothing.
  bool Skip() {
    SkipSpace();
    if (at_ == end_) return false;
    switch (*at_) {
      case '{':
        return Object<true>([this](std::string_view) { return Skip(); });
      case '[':
        return Array([this] { return Skip(); });
      case '"':
        return ScanString(true);
      case 't':
        return Word("true");
      case 'f':
        return Word("false");
      case 'n':
        return Word("null");
      default:
        return Number();
    }
  }

  // An object, each member's value read by member(key) after its key. Keys
  // with escapes are taken only where no key is looked up (`escapedKeys`),
  // and then passed on as written.
  template <bool escapedKeys = false, class Member>
  bool Object(Member&& member) {
    if (!Take('{') || !Open()) return false;
    if (!Take('}')) {
      do {
        std::string_view key;
        if constexpr (escapedKeys) {
          SkipSpace();
          if (!ScanString(true)) return false;
        } else {
          if (!String(key)) return false;
        }
        if (!Take(':') || !member(key)) return false;
      } while (Take(','));
      if (!Take('}')) return false;
    }
    --depth_;
    return true;
  }

  // A flat record written as the game writes one: `{"key":value,...}` with
  // every field of `Fields` once, in their order, and no white space inside.
  // Such a text means what the member-by-member reading makes of it, so it
  // is read here without looking a key up; any other one leaves the reader
  // where it was, for that reading to judge. So does a record too near the
  // end of the text to hold the longest one: no byte is then checked for
  // being there.
  template <const auto& Fields, class Record>
  bool CompactRecord(Record& record) {
    SkipSpace();
    constexpr size_t room = CompactRoom<Fields>();
    if (Left() < room || depth_ >= maxDepth_) return false;
    const char* at = at_;
    if (!CompactFields<Fields>(at, record, std::make_index_sequence<std::size(Fields)>())) {
      return false;
    }
    at_ = at;
    return true;
  }

  // An array, each element read by element().
  template <class Element>
  bool Array(Element&& element) {
    if (!Take('[') || !Open()) return false;
    if (!Take(']')) {
      do {
        if (!element()) return false;
      } while (Take(','));
      if (!Take(']')) return false;
    }
    --depth_;
    return true;
  }

 private:
  // The bytes a compact record's value may take to be read: a sign, ten
  // digits and the byte after them. They hold the word a flag, or an
  // opening shorter than a word, is matched in.
  static constexpr size_t ValueRoom = 12;

  // The most a compact record of `Fields` can take to be read: each member's
  // opening and its value's room, and the closing brace.
  template <const auto& Fields>
  static constexpr size_t CompactRoom() {
    size_t bytes = 1;
    for (size_t i = 0; i < std::size(Fields); ++i)
      bytes += Spelling::MemberOpening(',', Fields[i].key).Size() + ValueRoom;
    return bytes;
  }

  // Each field in turn (the fold unrolls them, every key and kind known
  // here), then the brace.
  template <const auto& Fields, class Record, size_t... Index>
  static bool CompactFields(const char*& at, Record& record, std::index_sequence<Index...>) {
    if (!(CompactField<Fields, Index>(at, record) && ...) || *at != '}') return false;
    ++at;
    return true;
  }

  // The field's opening, which holds the comma after the field before, and
  // its value: what follows a number is checked by what comes next.
  template <const auto& Fields, size_t Index, class Record>
  static bool CompactField(const char*& at, Record& record) {
    constexpr auto& field = Fields[Index];
    static constexpr Spelling Opening = Spelling::MemberOpening(Index == 0 ? '{' : ',', field.key);
    if (!Opening.Opens(at)) return false;
    at += Opening.Size();
    if constexpr (field.number != nullptr) {
      return Integer(at, at + ValueRoom, record.*field.number);
    } else {
      return Flag(at, record.*field.flag);
    }
  }

  // true or false at `at`, with eight bytes there.
  static bool Flag(const char*& at, bool& value) {
    static constexpr Spelling True("true");
    static constexpr Spelling False("false");
    value = True.Opens(at);
    if (!value && !False.Opens(at)) return false;
    at += value ? True.Size() : False.Size();
    return true;
  }

  // An integer at `at` written plainly that fits 32 bits, with `at` left
  // past it: no leading zero, no minus zero. What may follow it is the
  // caller's to say; `end` is as far as it may reach.
  static bool Integer(const char*& at, const char* end, int32_t& value) {
    const char* const sign = at;
    const bool negative = sign != end && *sign == '-';
    const char* const digits = negative ? sign + 1 : sign;
    // Ten digits hold every 32-bit integer and overflow no 64-bit one, and
    // an eleventh is refused. The run is bounded once, so no digit is
    // checked against the end (in a compact record the bound is a
    // constant). The loop's end is nearly always guessed right, which lets
    // the processor read on into the next field before this number's end
    // is known: finding the digits with arithmetic on whole words instead
    // makes it wait for that arithmetic, and was slower here.
    const size_t most = std::min<size_t>(11, static_cast<size_t>(end - digits));
    uint64_t number = 0;
    size_t count = 0;
    for (; count < most && IsDigit(digits[count]); ++count)
      number = number * 10 + static_cast<uint64_t>(digits[count] - '0');
    if (count == 0 || count > 10) return false;
    if (digits[0] == '0' && (count > 1 || negative)) return false;
    const int64_t signedNumber =
        negative ? -static_cast<int64_t>(number) : static_cast<int64_t>(number);
    if (count == 10 && (signedNumber < std::numeric_limits<int32_t>::min() ||
                        signedNumber > std::numeric_limits<int32_t>::max())) {
      return false;
    }
    value = static_cast<int32_t>(signedNumber);
    at = digits + count;
    return true;
  }

  void SkipSpace() {
    while (at_ != end_ && IsSpace(*at_))
      ++at_;
  }

  bool Take(char c) {
    SkipSpace();
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }

  // A string at `at_` and past it: UTF-8 as the document reader takes it,
  // no control character, and with `escapes` any escape JSON has (a high
  // surrogate only with a low one after it, a low one only so).
  bool ScanString(bool escapes) {
    if (!Take('"')) return false;
    while (at_ != end_) {
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        if (!escapes || !ScanEscape()) return false;
      } else if (c < 0x80) {
        ++at_;
      } else if (!ScanUtf8()) {
        return false;
      }
    }
    return false;
  }

  bool ScanEscape() {
    ++at_;  // the backslash
    if (at_ == end_) return false;
    switch (*at_++) {
      case '"':
      case '\\':
      case '/':
      case 'b':
      case 'f':
      case 'n':
      case 'r':
      case 't':
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    int32_t unit = 0;
    if (!Hex4(unit)) return false;
    if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
    if (unit < 0xD800 || unit > 0xDBFF) return true;
    if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
    at_ += 2;
    return Hex4(unit) && unit >= 0xDC00 && unit <= 0xDFFF;
  }

  bool Hex4(int32_t& unit) {
    if (end_ - at_ < 4) return false;
    unit = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
      const char c = *at_;
      const int digit = IsDigit(c)             ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return false;
      unit = unit * 16 + digit;
    }
    return true;
  }

  // One character of two to four bytes in well-formed UTF-8: no overlong
  // form, no surrogate, nothing above U+10FFFF.
  bool ScanUtf8() {
    const auto lead = static_cast<unsigned char>(*at_);
    int follow = 0;
    unsigned char low = 0x80;  // the range of the byte after the lead
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      follow = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      follow = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      follow = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (end_ - at_ <= follow) return false;
    for (int i = 1; i <= follow; ++i) {
      const auto byte = static_cast<unsigned char>(at_[i]);
      if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) return false;
    }
    at_ += follow + 1;
    return true;
  }

  // The document reader refuses a container opened while maxDepth are.
  bool Open() {
    if (depth_ >= maxDepth_) return false;
    ++depth_;
    return true;
  }

  bool Word(std::string_view word) {
    if (static_cast<size_t>(end_ - at_) < word.size() ||
        std::memcmp(at_, word.data(), word.size()) != 0) {
      return false;
    }
    at_ += word.size();
    return true;
  }

  // A number without an exponent, and short: no such number overflows a
  // double, which the document reader would refuse.
  bool Number() {
    constexpr ptrdiff_t longest = 40;
    const char* at = at_;
    if (at != end_ && *at == '-') ++at;
    if (at == end_ || !IsDigit(*at)) return false;
    if (*at == '0') {
      ++at;
    } else {
      while (at != end_ && IsDigit(*at))
        ++at;
    }
    if (at != end_ && *at == '.') {
      ++at;
      if (at == end_ || !IsDigit(*at)) return false;
      while (at != end_ && IsDigit(*at))
        ++at;
    }
    if (at != end_ && (*at == 'e' || *at == 'E')) return false;
    if (at - at_ > longest) return false;
    at_ = at;
    return true;
  }

  const char* at_;
  const char* const end_;
  const size_t maxDepth_;
  size_t depth_ = 0;
};

// A field of a flat record: a 32-bit integer or a flag.
template <class Record>
struct FlatField {
  std::string_view key;
  int32_t Record::*number = nullptr;
  bool Record::*flag = nullptr;
};

constexpr FlatField<VerifiedWave> WaveFields[] = {
    {"distance", &VerifiedWave::distance},
    {"stage", &VerifiedWave::stage},
    {"safe", &VerifiedWave::safe},
    {"pit", &VerifiedWave::pit},
    {"garden", nullptr, &VerifiedWave::garden},
    {"mandatory", nullptr, &VerifiedWave::mandatory},
};

constexpr FlatField<VerifiedItem> ItemFields[] = {
    {"id", &VerifiedItem::id},         {"kind", &VerifiedItem::kind},
    {"lane", &VerifiedItem::lane},     {"z", &VerifiedItem::z},
    {"stage", &VerifiedItem::stage},   {"radius", &VerifiedItem::radius},
    {"height", &VerifiedItem::height}, {"direction", &VerifiedItem::direction},
};

constexpr FlatField<VerifiedInput> InputFields[] = {
    {"tick", &VerifiedInput::tick},
    {"lane", &VerifiedInput::lane},
    {"jump", nullptr, &VerifiedInput::jump},
};

// Which of a record's fields have been read, one bit each; a record is
// taken only with every field read once.
class Seen {
 public:
  // False when field `index` was read before: the document reader keeps a
  // repeated key's last value, and whether the first would have been
  // refused is its to say.
  bool Mark(size_t index) {
    const uint32_t bit = uint32_t{1} << index;
    if (bits_ & bit) return false;
    bits_ |= bit;
    return true;
  }
  bool Has(size_t index) const { return (bits_ >> index) & 1; }
  bool All(size_t count) const { return bits_ == (uint32_t{1} << count) - 1; }

 private:
  uint32_t bits_ = 0;
};

// Keys are a few letters: compared here byte by byte rather than by a call.
bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

template <const auto& Fields, class Record>
bool ReadFlat(Reader& reader, Record& record) {
  // Nearly every record comes as the game writes it.
  if (reader.CompactRecord<Fields>(record)) return true;
  constexpr size_t Count = std::size(Fields);
  Seen seen;
  size_t next = 0;  // the writer's order, tried first
  const bool read = reader.Object([&](std::string_view key) {
    size_t index = next;
    if (index >= Count || !SameKey(Fields[index].key, key)) {
      for (index = 0; index < Count && !SameKey(Fields[index].key, key); ++index) {
      }
      if (index == Count) return reader.Skip();
    }
    if (!seen.Mark(index)) return false;
    next = index + 1;
    const FlatField<Record>& field = Fields[index];
    return field.number ? reader.Int32(record.*field.number) : reader.Bool(record.*field.flag);
  });
  return read && seen.All(Count);
}

template <class Element, class ReadElement>
bool ReadList(Reader& reader, std::vector<Element>& list, ReadElement&& readElement) {
  return reader.Array([&] { return readElement(list.emplace_back()); });
}

// The fewest bytes a record with every field takes in a list: each key in
// quotes with its colon and the shortest value (a digit, or true), the
// commas between the fields and after the record, and its braces.
template <class Record, size_t Count>
constexpr size_t ShortestRecordBytes(const FlatField<Record> (&fields)[Count]) {
  size_t bytes = 2 + Count;
  for (const FlatField<Record>& field : fields)
    bytes += field.key.size() + 3 + (field.number ? 1 : 4);
  return bytes;
}

// A list of records, with room taken at once for as many as the rest of the
// text could hold: a long list then never copies itself as it grows, and a
// verifier started for one replay does not touch fresh memory for each copy
// (room past the last record is never touched).
template <const auto& Fields, class Record>
bool ReadRecords(Reader& reader, std::vector<Record>& list) {
  list.reserve(list.size() + reader.Left() / ShortestRecordBytes(Fields) + 1);
  return ReadList(reader, list, [&](Record& record) { return ReadFlat<Fields>(reader, record); });
}

// The members of a record, read into it as they come. `Shape` names the
// record's members (`Keys`) and reads the one at an index (`ReadMember`).
template <class Shape, class Record>
class Members {
 public:
  explicit Members(Record& record) : record_(record) {}

  // Reads the member `key` if it is the record's; false when it is not one
  // (`read` then untouched) or after reading it (`read` says how it went).
  bool Read(Reader& reader, std::string_view key, bool& read) {
    size_t index = 0;
    while (index < std::size(Shape::Keys) && !SameKey(Shape::Keys[index], key))
      ++index;
    if (index == std::size(Shape::Keys)) return false;
    read = seen_.Mark(index) && Shape::ReadMember(reader, index, record_);
    return true;
  }

  bool Complete() const { return seen_.All(std::size(Shape::Keys)); }

  // The record on its own: an object with every member.
  static bool ReadWhole(Reader& reader, Record& record) {
    Members members(record);
    const bool read = reader.Object([&](std::string_view key) {
      bool memberRead = false;
      return members.Read(reader, key, memberRead) ? memberRead : reader.Skip();
    });
    return read && members.Complete();
  }

 private:
  Record& record_;
  Seen seen_;
};

struct CourseShape {
  static constexpr std::string_view Keys[] = {"version", "seed", "ends", "waves", "items"};

  static bool ReadMember(Reader& reader, size_t index, VerifiedCourse& course) {
    switch (index) {
      case 0:
        return reader.Int32(course.version);
      case 1:
        return reader.Int32(course.seed);
      case 2:
        return ReadList(reader, course.ends, [&](int32_t& end) { return reader.Int32(end); });
      case 3:
        return ReadRecords<WaveFields>(reader, course.waves);
      default:
        return ReadRecords<ItemFields>(reader, course.items);
    }
  }
};
using CourseMembers = Members<CourseShape, VerifiedCourse>;

struct ReplayShape {
  static constexpr std::string_view Keys[] = {"version", "ticks", "inputs"};

  static bool ReadMember(Reader& reader, size_t index, VerifiedReplay& replay) {
    switch (index) {
      case 0:
        return reader.Int32(replay.version);
      case 1:
        return reader.Int32(replay.ticks);
      default:
        return ReadRecords<InputFields>(reader, replay.inputs);
    }
  }
};
using ReplayMembers = Members<ReplayShape, VerifiedReplay>;

}  // namespace

bool ReadCourseDocument(std::string_view text, const engine::JsonLimits& limits,
                        CourseDocument& document) {
  if (text.size() > limits.maxBytes) return false;
  Reader reader(text, limits.maxDepth);
  // Until the object ends it is not known whether it is a course or a
  // launch carrying one (which has a "course"), so it is read as both: the
  // launch's own members of a course's names are read strictly, and thrown
  // away.
  VerifiedCourse outer;
  CourseMembers courseMembers(outer);
  Seen launchSeen;  // shield, jump, course
  const bool read = reader.Object([&](std::string_view key) {
    bool memberRead = false;
    if (courseMembers.Read(reader, key, memberRead)) return memberRead;
    if (key == "shield") return launchSeen.Mark(0) && reader.Int32(document.shield);
    if (key == "jump") return launchSeen.Mark(1) && reader.Int32(document.jump);
    if (key == "course") {
      return launchSeen.Mark(2) && CourseMembers::ReadWhole(reader, document.course);
    }
    return reader.Skip();
  });
  if (!read || !reader.AtEnd()) return false;
  document.launch = launchSeen.Has(2);
  if (!document.launch) {
    // A course's members named shield and jump are not its power-ups.
    document.shield = 0;
    document.jump = 0;
    if (!courseMembers.Complete()) return false;
    document.course = std::move(outer);
  }
  return true;
}

bool ReadReplayDocument(std::string_view text, const engine::JsonLimits& limits,
                        ReplayDocument& document) {
  if (text.size() > limits.maxBytes) return false;
  Reader reader(text, limits.maxDepth);
  // A replay, or the game's message carrying one under "replay": read as
  // both until the object ends, as a course is.
  VerifiedReplay outer;
  ReplayMembers replayMembers(outer);
  Seen messageSeen;  // type, replay
  std::string_view type = "replay";
  const bool read = reader.Object([&](std::string_view key) {
    bool memberRead = false;
    if (replayMembers.Read(reader, key, memberRead)) return memberRead;
    if (key == "type") return messageSeen.Mark(0) && reader.String(type);
    if (key == "replay") {
      return messageSeen.Mark(1) && ReplayMembers::ReadWhole(reader, document.replay);
    }
    return reader.Skip();
  });
  if (!read || !reader.AtEnd()) return false;
  document.message = messageSeen.Has(1);
  if (document.message) return type == "replay";
  if (!replayMembers.Complete()) return false;
  document.replay = std::move(outer);
  return true;
}

}  // namespace qor
