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

class RegistryFactory;
class TextMeasure;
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
  // The local government code of the entry's municipality (13101) and its first two digits, the
  // prefecture's number (13); empty for a listing row.
  std::string municipalityCode, prefectureCode;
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

// A query text from outside (command line, a file, a request) in UTF-8, made code page 932 by
// FoldQueryToCp932: what the code page lacks is folded or left out, and `dropped` (when given)
// gets what was left out, in UTF-8. False, with `problem` saying why in English, when it is not
// valid UTF-8, or when it held text and none of it is left to search.
bool QueryTextFromUtf8(std::string_view utf8, std::string& cp932, std::string& problem,
                       std::string* dropped = nullptr);
// Adds to `answer`'s message the characters its query lost (`dropped`, UTF-8); none, no change.
void TellDropped(Answer& answer, std::string_view dropped);

class LookupSession {
 public:
  // The point size of the grid's font in the window: every session measures its columns so.
  static constexpr int kGridFontSize = 10;

  // Opens the index set in `dir`, with settings and a text measure of its own that touch nothing
  // outside; failures go to `sink`.
  LookupSession(const std::string& dir, MessageSink& sink);
  // Opens the index set that CurrentDir of `registry`'s settings names, its grid measuring with
  // `measure`: a front end's own settings and font. All three must outlive the session.
  LookupSession(RegistryFactory& registry, MessageSink& sink, const TextMeasure& measure);
  ~LookupSession();
  LookupSession(const LookupSession&) = delete;
  LookupSession& operator=(const LookupSession&) = delete;

  bool Open() const;
  // The folder as messages name it: absolute for a session opened on a folder, as the settings
  // name it for one opened over them (empty when they name none).
  const std::string& Dir() const { return dir_; }

  // Runs `query`; `given` is the text the answer reports as asked.
  Answer Ask(const LookupQuery& query, std::string given, AnswerRows rows = AnswerRows::All);

  // Runs `query` and leaves its outcome in the grid alone, for a front end that shows the grid
  // itself: no answer rows are read back.
  void Search(const LookupQuery& query);
  // Sets what `query` owns for the next search without searching: a chosen final row makes its
  // prefecture and municipality the filters, while the grid keeps listing what it listed.
  void SetQuery(const LookupQuery& query);
  // After an area search that found nothing within the prefecture and municipality it was given:
  // those two, as one text, when the place alone is found elsewhere in the country; empty when it
  // is not, or when the last search was another one. The grid's query, rows and message stay
  // those of that search.
  std::string AreaLackingPlace();
  // After the last search, when it was one of a whole address that found rows without a message:
  // what the address named that the data lacks, in the words every front end shows.
  // 該当する市区町村なし when the rows are a listing to pick from (the prefecture's municipalities,
  // or the prefectures), 該当する町域なし when they are the entries of a municipality whose town
  // areas hold none of the place typed; empty when the rows answer it.
  std::string Lacking() const;

  // The grid the answers come from, for a front end that shows it (the window) or reports it as
  // it stands (find --grid-json).
  TYubinGrid& Grid();

 private:
  std::string dir_;
  // The free text or code of the last search (LookupQuery::Text()).
  std::string searchedText_;
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pomaret
