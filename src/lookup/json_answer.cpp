/*
 * Writes one refresh's grid as a JSON object: the message, each result row's five cells, then the
 * four query parts. Every text goes through WriteJsonString, which converts code page 932 to UTF-8
 * and escapes quotes, backslashes and control bytes.
 */
#include "lookup/json_answer.h"

#include <cstdio>
#include <ostream>
#include <string_view>

#include "lookup/yubin_grid.h"
#include "platform/codepage.h"

namespace pomaret {

namespace {

void WriteJsonString(std::ostream& out, std::string_view cp932) {
  out << '"';
  for (const char ch : Cp932ToUtf8(cp932)) {
    const auto b = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out << '\\' << ch;
    } else if (b < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", b);
      out << buf;
    } else {
      out << ch;
    }
  }
  out << '"';
}

}  // namespace

void WriteJsonAnswer(std::ostream& out, const TYubinGrid& grid) {
  out << "{\"message\": ";
  WriteJsonString(out, grid.ErrMessege());
  out << ", \"rows\": [";
  for (int row = 1; row <= grid.ResultCount(); ++row) {
    out << (row > 1 ? ", [" : "[");
    for (int col = 0; col < 5; ++col) {
      if (col) out << ", ";
      WriteJsonString(out, grid.Cells(col, row));
    }
    out << ']';
  }
  out << "], \"query\": {\"SakuinBango\": ";
  WriteJsonString(out, grid.SakuinBango());
  out << ", \"SakuinTodoufuken\": ";
  WriteJsonString(out, grid.SakuinTodoufuken());
  out << ", \"SakuinSichoson\": ";
  WriteJsonString(out, grid.SakuinSichoson());
  out << ", \"SakuinKobetu\": ";
  WriteJsonString(out, grid.SakuinKobetu());
  out << "}}\n";
}

}  // namespace pomaret
