#include "lookup/lookup_session.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <unordered_set>

#include "lookup/address_notes.h"
#include "lookup/kana_reading.h"
#include "lookup/lookup_texts.h"
#include "lookup/row_address.h"
#include "lookup/whole_address.h"
#include "lookup/yubin_grid.h"
#include "platform/codepage.h"
#include "platform/cp932_encode.h"
#include "platform/query_fold.h"
#include "platform/text_measure.h"
#include "settings/scratch_settings.h"

namespace pomaret {

namespace {

std::string AbsoluteDir(const std::string& dir) {
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::absolute(dir, ec);
  return ec ? dir : path.lexically_normal().string();
}

// Around the code points of the characters a query lost, which code page 932 cannot spell.
const std::string kDroppedBefore = Cp932Literal("検索できない文字");
const std::string kDroppedAfter = Cp932Literal(" を除きました");

// A reading as far as it goes before the reading of a note: the data cuts both at ten letters.
std::string ReadingOf(const std::string& halfWidth) {
  return ToFullWidthKatakana(std::string_view(halfWidth).substr(0, halfWidth.find('(')));
}

// The prefecture's number as the municipality code begins with it: 01 to 47.
std::string PrefectureCode(std::uint32_t number) {
  if (number == 0 || number > 99) return {};
  return {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
}

}  // namespace

bool QueryTextFromUtf8(std::string_view utf8, std::string& cp932, std::string& problem,
                       std::string* dropped) {
  if (!IsValidUtf8(utf8)) {
    problem = "is not valid UTF-8";
    return false;
  }
  std::string lost;
  cp932 = FoldQueryToCp932(utf8, lost);
  if (!lost.empty() && TrimControlBytes(cp932).empty()) {
    problem = "holds only characters that code page 932 lacks";
    return false;
  }
  if (dropped) *dropped += lost;
  return true;
}

void TellDropped(Answer& answer, std::string_view dropped) {
  if (dropped.empty()) return;
  std::string names;
  for (std::size_t i = 0; i < dropped.size();) {
    const std::size_t n = cp932::Utf8SequenceLength(dropped.substr(i));
    const long cp = cp932::DecodeUtf8(dropped.substr(i), n);
    i += n;
    char hex[16];
    std::snprintf(hex, sizeof hex, " U+%04lX", cp < 0 ? 0xFFFDL : cp);
    names += hex;
  }
  const std::string note = kDroppedBefore + names + kDroppedAfter;
  answer.message = answer.message.empty() ? note : answer.message + ' ' + note;
}

// The grid needs settings naming its folder and a text measure. A session opened on a folder keeps
// both, in memory, so that the user's settings are never read or written; one opened over a front
// end's settings uses those and its measure.
struct LookupSession::State {
  State(const std::string& dir, MessageSink& sink)
      : scratch(std::in_place, dir), grid(*scratch, sink, fixedMeasure) {
    grid.Font.Size = kGridFontSize;
  }
  State(RegistryFactory& registry, MessageSink& sink, const TextMeasure& measure)
      : grid(registry, sink, measure) {
    grid.Font.Size = kGridFontSize;
  }
  std::optional<ScratchRegistryFactory> scratch;
  FixedWidthMeasure fixedMeasure;
  TYubinGrid grid;
};

LookupSession::LookupSession(const std::string& dir, MessageSink& sink)
    : dir_(AbsoluteDir(dir)), state_(std::make_unique<State>(dir_, sink)) {}

LookupSession::LookupSession(RegistryFactory& registry, MessageSink& sink,
                             const TextMeasure& measure)
    : state_(std::make_unique<State>(registry, sink, measure)) {
  dir_ = state_->grid.Folder();
}

LookupSession::~LookupSession() = default;

bool LookupSession::Open() const { return state_->grid.IndexSetOpen(); }

TYubinGrid& LookupSession::Grid() { return state_->grid; }

void LookupSession::SetQuery(const LookupQuery& query) { query.ApplyTo(state_->grid); }

void LookupSession::Search(const LookupQuery& query) {
  searchedText_ = query.Text();
  query.ApplyTo(state_->grid);
  state_->grid.Sub_SakuinSyori();
}

std::string LookupSession::AreaLackingPlace() {
  TYubinGrid& grid = state_->grid;
  // An area search only: an address's parts are split from its text, and a second run of it need
  // not settle on the same ones.
  if (grid.ErrMessege() != lookup_text::kNoMatch || !grid.SakuinData().empty() ||
      grid.SakuinKobetu().empty()) {
    return {};
  }
  if (grid.SakuinTodoufuken().empty() && grid.SakuinSichoson().empty()) return {};
  const std::string code = grid.SakuinBango();
  const std::string pref = grid.SakuinTodoufuken();
  const std::string city = grid.SakuinSichoson();
  const std::string place = grid.SakuinKobetu();
  Search(LookupQuery::Area({}, {}, place));
  const bool elsewhere = grid.ResultCount() > 0;
  // The search that found nothing, once more: it leaves the rows, the message and the parts as
  // they were, since a search that finds nothing keeps the parts as given.
  grid.SetSakuinBango(code);
  grid.SetSakuinTodoufuken(pref);
  grid.SetSakuinSichoson(city);
  grid.SetSakuinKobetu(place);
  grid.Sub_SakuinSyori();
  return elsewhere ? pref + city : std::string();
}

std::string LookupSession::Lacking() const {
  const TYubinGrid& grid = state_->grid;
  const std::string& text = searchedText_;
  if (text.empty() || !grid.ErrMessege().empty() || grid.ResultCount() == 0) return {};
  const AddressResolution& parts = grid.Resolution();
  // An address whose municipality the data does not know lists the municipalities of its
  // prefecture (or the prefectures): a listing to pick from, not an answer.
  if (grid.Cells(0, 1).empty()) {
    return text != parts.prefecture + parts.municipality + parts.place
               ? lookup_text::kNoMunicipality
               : std::string();
  }
  return parts.placeNotFound ? lookup_text::kNoTownArea : std::string();
}

Answer LookupSession::Ask(const LookupQuery& query, std::string given, AnswerRows which) {
  Search(query);
  TYubinGrid& grid = state_->grid;
  Answer answer;
  answer.given = std::move(given);
  answer.message = grid.ErrMessege();
  answer.resolution = grid.Resolution();
  if (answer.message.empty() && answer.resolution.codeDisagrees)
    answer.message = lookup_text::kAddressOverCode;
  if (answer.message.empty() && answer.resolution.buildingNotFound)
    answer.message = lookup_text::kBuildingNotFound;
  // A name read otherwise than typed is what to check, where no other message stands.
  if (answer.message.empty()) answer.message = answer.resolution.readAs;
  answer.truncated = grid.Truncated();
  int count = grid.ResultCount();
  if (which == AnswerRows::Good) count = std::min(count, std::max(1, answer.resolution.goodRows));
  answer.rows.reserve(static_cast<std::size_t>(count));
  // The rows the data splits over lines (a long note) are one row each in an answer: the whole
  // row stands where the first of its lines is listed.
  std::unordered_set<std::uint32_t> wholeRowsGiven;
  int goodRowsLeft = answer.resolution.goodRows;
  for (int row = 1; row <= count; ++row) {
    AnswerRow r;
    r.code = grid.Cells(0, row);
    r.prefecture = grid.Cells(1, row);
    r.municipality = grid.Cells(2, row);
    r.town = grid.Cells(3, row);
    r.office = grid.Cells(4, row);
    if (which == AnswerRows::Cells) {
      answer.rows.push_back(std::move(r));
      continue;
    }
    ZenbunRow whole;
    const bool wholeRow = !r.code.empty() && grid.WholeRowOf(row, whole);
    if (wholeRow) {
      if (!wholeRowsGiven.insert(whole.firstEntry).second) {
        if (row <= answer.resolution.goodRows) --goodRowsLeft;
        continue;
      }
      r.townWithoutNote = WholePlaceWithoutNotes(whole, r.municipality);
      r.town = std::move(whole.town);
      r.office = std::move(whole.office);
    } else {
      r.townWithoutNote = grid.PlaceWithoutNotes(row);
    }
    const TYubinGrid::RowReadings readings = grid.ReadingsOfRow(row);
    // An office's address is no town name: it has no note.
    if (r.office.empty()) r.note = NoteOfTown(r.town, r.townWithoutNote);
    r.prefectureReading = ReadingOf(readings.prefecture);
    r.municipalityReading = ReadingOf(readings.municipality);
    // An office's reading is its name's, brackets and all; a town's stops at its note's.
    r.townReading = wholeRow && !r.office.empty()
                        ? ToFullWidthKatakana(whole.kana)
                        : ReadingOf(wholeRow ? whole.kana : readings.entry);
    // The catch-all row names no town, and its "reading" is that of the words.
    if (r.office.empty() && IsCatchAllTown(r.town)) {
      r.town.clear();
      r.townReading.clear();
    }
    if (!r.code.empty()) {
      r.address = wholeRow ? AddressOf(r.prefecture, r.municipality, r.townWithoutNote, r.office)
                           : AddressOfRow(grid, row, r.townWithoutNote);
      r.municipalityCode = wholeRow ? whole.municipalityCode : readings.municipalityCode;
      r.prefectureCode =
          wholeRow ? PrefectureCode(whole.prefectureNo) : r.municipalityCode.substr(0, 2);
    }
    answer.rows.push_back(std::move(r));
  }
  answer.resolution.goodRows = goodRowsLeft;
  // A town area the data lacks is left to the match kind and the rest, which name it.
  if (std::string lacking = Lacking(); lacking == lookup_text::kNoMunicipality) {
    answer.message = std::move(lacking);
    answer.resolution.kind = MatchKind::Listing;
    answer.resolution.goodRows = 0;
  }
  return answer;
}

}  // namespace pomaret
