// A lookup session: the index set of one folder opened once, answering any number of queries, each
// with an Answer value that front ends write as they need (rows, the named answer, a batch row).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/address_resolution.h"
#include "lookup/lookup_query.h"
#include "platform/message_sink.h"

namespace pomaret {

class TYubinGrid;

// Texts in code page 932, as the engine holds them.
struct AnswerRow {
  std::string code;        // as the grid shows it (100-0005); empty for a listing row
  std::string prefecture;  // as the data writes them
  std::string municipality;
  std::string town;  // a town area's name with its notes, or an office's address
  std::string townWithoutNote;
  std::string note;
  std::string office;  // an office's name
  // Readings in full-width katakana; empty for a listing row.
  std::string prefectureReading, municipalityReading, townReading;
  // The whole address as the window copies it with notes left out.
  std::string address;
};

struct Answer {
  std::string given;    // the query text as given
  std::string message;  // the search's message, or why the query was not searched
  std::vector<AnswerRow> rows;
  AddressResolution resolution;
  bool truncated = false;  // the list stopped at its search's row limit
  bool firstIsOnlyGood() const { return resolution.goodRows == 1; }
};

// Which rows an answer carries: all, or the good ones only (at least the first), which is all a
// batch row shows and spares reading back hundreds of rows nobody looks at; or all with the grid's
// five cells alone (code, prefecture, municipality, town, office), for a listing of those.
enum class AnswerRows { All, Good, Cells };

// A query text from outside (command line, a file, a request) in UTF-8, made code page 932. False,
// with `problem` saying why in English, when it is not valid UTF-8 or holds a character code page
// 932 lacks.
bool QueryTextFromUtf8(std::string_view utf8, std::string& cp932, std::string& problem);

class LookupSession {
 public:
  // Opens the index set in `dir`; failures go to `sink`.
  LookupSession(const std::string& dir, MessageSink& sink);
  ~LookupSession();
  LookupSession(const LookupSession&) = delete;
  LookupSession& operator=(const LookupSession&) = delete;

  bool Open() const;
  // The folder as an absolute path, as messages name it.
  const std::string& Dir() const { return dir_; }

  // Runs `query`; `given` is the text the answer reports as asked.
  Answer Ask(const LookupQuery& query, std::string given, AnswerRows rows = AnswerRows::All);

  // The grid the answers come from, for a front end that shows it (the window) or reports it as
  // it stands (find --grid-json).
  TYubinGrid& Grid();

 private:
  std::string dir_;
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pomaret
