#include "lookup/named_answer.h"

#include <cstring>

#include "lookup/lookup_session.h"
#include "platform/codepage.h"

namespace pomaret {

namespace {

// True when one of the eight bytes of `w` needs escaping in a JSON string: a control character,
// '"' or '\\'. Each test is the exact "some byte is below n" word test: a borrow may mark a wrong
// byte, never a word that holds none.
bool AnyToEscape(std::uint64_t w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  auto below = [](std::uint64_t x, std::uint64_t n) { return (x - kOnes * n) & ~x & kHighs; };
  return (below(w, 0x20) | below(w ^ (kOnes * '"'), 1) | below(w ^ (kOnes * '\\'), 1)) != 0;
}

bool ToEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

// Where the first byte of `text` from `from` on that a JSON string must escape stands, or the
// text's size. Texts seldom hold one: whole words without such a byte are passed at once.
std::size_t FirstToEscape(std::string_view text, std::size_t from) {
  std::size_t i = from;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    if (AnyToEscape(word)) break;
  }
  while (i < text.size() && !ToEscape(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

// Whether a code page 932 text may turn into UTF-8 that a JSON string must escape. A trail byte
// may be '\\' (ソ is 0x83 0x5C) without being one, so this may say yes wrongly, never no.
bool MayNeedEscaping(std::string_view text) { return FirstToEscape(text, 0) < text.size(); }

// The answer is written straight into its text rather than built as a JSON library's document and
// dumped: its fields are few and fixed, and the document cost a fifth of a batch's time.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void Open() {
    out_ += '{';
    first_ = true;
  }
  void Close() {
    out_ += '}';
    first_ = false;
  }
  void OpenArray(std::string_view key) {
    Key(key);
    out_ += '[';
    first_ = true;
  }
  void CloseArray() {
    out_ += ']';
    first_ = false;
  }
  void Element() {
    if (!first_) out_ += ',';
    first_ = false;
  }
  void Key(std::string_view key) {
    Element();
    out_ += '"';
    out_ += key;
    out_ += "\":";
  }
  // Texts from the index set are code page 932; the conversion leaves valid UTF-8 (a cut field's
  // lone lead byte becomes U+FFFD).
  void Cp932(std::string_view key, std::string_view cp932) {
    Key(key);
    out_ += '"';
    if (MayNeedEscaping(cp932)) {
      utf8_.clear();
      AppendUtf8(cp932, utf8_);
      Escaped(utf8_);
    } else {
      // Nothing to escape in code page 932 is nothing to escape in the UTF-8 it becomes, so the
      // conversion goes straight into the answer.
      AppendUtf8(cp932, out_);
    }
    out_ += '"';
  }
  void Utf8(std::string_view key, std::string_view utf8) {
    Key(key);
    out_ += '"';
    if (IsValidUtf8(utf8)) {
      Escaped(utf8);
    } else {
      // Only a message quoting what it was given can get here; each stray byte becomes U+FFFD.
      for (const char c : utf8) {
        if (static_cast<unsigned char>(c) < 0x80) {
          Escaped(std::string_view(&c, 1));
        } else {
          out_ += "\xEF\xBF\xBD";
        }
      }
    }
    out_ += '"';
  }
  void Number(std::string_view key, std::uint64_t n) {
    Key(key);
    out_ += std::to_string(n);
  }
  void Bool(std::string_view key, bool b) {
    Key(key);
    out_ += b ? "true" : "false";
  }

 private:
  void Escaped(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t plain = 0;
    for (std::size_t i = FirstToEscape(utf8, 0); i < utf8.size(); i = FirstToEscape(utf8, i + 1)) {
      const unsigned char c = static_cast<unsigned char>(utf8[i]);
      out_.append(utf8.substr(plain, i - plain));
      plain = i + 1;
      switch (c) {
        case '"':
          out_ += "\\\"";
          break;
        case '\\':
          out_ += "\\\\";
          break;
        case '\b':
          out_ += "\\b";
          break;
        case '\f':
          out_ += "\\f";
          break;
        case '\n':
          out_ += "\\n";
          break;
        case '\r':
          out_ += "\\r";
          break;
        case '\t':
          out_ += "\\t";
          break;
        default:
          out_ += "\\u00";
          out_ += kHex[c >> 4];
          out_ += kHex[c & 0xF];
      }
    }
    out_.append(utf8.substr(plain));
  }

  std::string& out_;
  std::string utf8_;
  bool first_ = true;
};

void WriteRow(JsonWriter& w, const AnswerRow& r) {
  w.Element();
  w.Open();
  w.Cp932("postal_code", r.code);
  w.Cp932("prefecture", r.prefecture);
  w.Cp932("municipality", r.municipality);
  w.Cp932("town", r.town);
  w.Cp932("town_without_note", r.townWithoutNote);
  w.Cp932("note", r.note);
  w.Cp932("office", r.office);
  w.Cp932("prefecture_reading", r.prefectureReading);
  w.Cp932("municipality_reading", r.municipalityReading);
  w.Cp932("town_reading", r.townReading);
  w.Cp932("address", r.address);
  w.Cp932("municipality_code", r.municipalityCode);
  w.Cp932("prefecture_code", r.prefectureCode);
  w.Close();
}

// The answer's fields, inside an object the caller opened.
void WriteAnswerFields(JsonWriter& w, const Answer& answer) {
  const AddressResolution& r = answer.resolution;
  w.Number("version", kNamedAnswerVersion);
  w.Key("query");
  w.Open();
  w.Cp932("text", answer.given);
  w.Cp932("prefecture", r.prefecture);
  w.Cp932("municipality", r.municipality);
  w.Cp932("place", r.place);
  w.Cp932("rest", r.rest);
  w.Utf8("match", MatchKindName(r.kind));
  w.Number("good_rows", static_cast<std::uint64_t>(r.goodRows < 0 ? 0 : r.goodRows));
  w.Bool("ambiguous", r.ambiguous());
  w.Bool("truncated", answer.truncated);
  w.Cp932("message", answer.message);
  w.Close();
  w.OpenArray("rows");
  for (const AnswerRow& row : answer.rows) WriteRow(w, row);
  w.CloseArray();
}

// The answer as one object, led by the number of its batch row when it has one.
std::string AnswerJson(const Answer& answer, const std::uint64_t* batchRow) {
  std::string out;
  JsonWriter w(out);
  w.Open();
  if (batchRow) w.Number("row", *batchRow);
  WriteAnswerFields(w, answer);
  w.Close();
  return out;
}

}  // namespace

std::string NamedAnswerJson(const Answer& answer) { return AnswerJson(answer, nullptr); }

std::string NamedBatchRowJson(const Answer& answer, std::uint64_t row) {
  return AnswerJson(answer, &row);
}

std::string NamedErrorJson(std::string_view message) {
  std::string out;
  JsonWriter w(out);
  w.Open();
  w.Number("version", kNamedAnswerVersion);
  w.Utf8("error", message);
  w.Close();
  return out;
}

}  // namespace pomaret
