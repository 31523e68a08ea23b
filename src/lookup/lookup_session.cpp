#include "lookup/lookup_session.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "lookup/address_notes.h"
#include "lookup/kana_reading.h"
#include "lookup/lookup_texts.h"
#include "lookup/row_address.h"
#include "lookup/yubin_grid.h"
#include "platform/codepage.h"
#include "platform/cp932_encode.h"
#include "platform/text_measure.h"
#include "settings/scratch_settings.h"

namespace pomaret {

namespace {

std::string AbsoluteDir(const std::string& dir) {
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::absolute(dir, ec);
  return ec ? dir : path.lexically_normal().string();
}

// An address whose municipality the data does not know lists the municipalities of its prefecture
// (or the prefectures): a listing to pick from, not an answer.
const std::string kNoMunicipality = Cp932Literal("該当する市区町村なし");

// A reading as far as it goes before the reading of a note: the data cuts both at ten letters.
std::string ReadingOf(const std::string& halfWidth) {
  return ToFullWidthKatakana(std::string_view(halfWidth).substr(0, halfWidth.find('(')));
}

}  // namespace

bool QueryTextFromUtf8(std::string_view utf8, std::string& cp932, std::string& problem) {
  if (!IsValidUtf8(utf8)) {
    problem = "is not valid UTF-8";
    return false;
  }
  bool lossless = true;
  cp932 = Utf8ToCp932(utf8, &lossless);
  if (!lossless) {
    problem = "holds a character that code page 932 lacks";
    return false;
  }
  return true;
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
  answer.truncated = grid.Truncated();
  int count = grid.ResultCount();
  if (which == AnswerRows::Good) count = std::min(count, std::max(1, answer.resolution.goodRows));
  answer.rows.reserve(static_cast<std::size_t>(count));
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
    r.townWithoutNote = grid.PlaceWithoutNotes(row);
    // An office's address is no town name: it has no note.
    if (r.office.empty()) r.note = NoteOfTown(r.town, r.townWithoutNote);
    const TYubinGrid::RowReadings readings = grid.ReadingsOfRow(row);
    r.prefectureReading = ReadingOf(readings.prefecture);
    r.municipalityReading = ReadingOf(readings.municipality);
    r.townReading = ReadingOf(readings.entry);
    if (!r.code.empty()) r.address = AddressOfRow(grid, row, r.townWithoutNote);
    answer.rows.push_back(std::move(r));
  }
  const AddressResolution& parts = answer.resolution;
  const bool listing = !answer.rows.empty() && answer.rows.front().code.empty();
  if (listing && answer.message.empty() && !query.Text().empty() &&
      query.Text() != parts.prefecture + parts.municipality + parts.place) {
    answer.message = kNoMunicipality;
    answer.resolution.kind = MatchKind::Listing;
    answer.resolution.goodRows = 0;
  }
  return answer;
}

}  // namespace pomaret
