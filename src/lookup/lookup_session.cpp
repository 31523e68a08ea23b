#include "lookup/lookup_session.h"

#include <algorithm>
#include <filesystem>

#include "lookup/address_notes.h"
#include "lookup/kana_reading.h"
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

// The grid's font in the window: column widths measured as there.
constexpr int kGridFontSize = 10;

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

// The grid needs settings naming its folder and a text measure; the session keeps both, in memory,
// so that the user's settings are never read or written.
struct LookupSession::State {
  State(const std::string& dir, MessageSink& sink) : registry(dir), grid(registry, sink, measure) {
    grid.Font.Size = kGridFontSize;
  }
  ScratchRegistryFactory registry;
  FixedWidthMeasure measure;
  TYubinGrid grid;
};

LookupSession::LookupSession(const std::string& dir, MessageSink& sink)
    : dir_(AbsoluteDir(dir)), state_(std::make_unique<State>(dir_, sink)) {}

LookupSession::~LookupSession() = default;

bool LookupSession::Open() const { return state_->grid.IndexSetOpen(); }

TYubinGrid& LookupSession::Grid() { return state_->grid; }

Answer LookupSession::Ask(const LookupQuery& query, std::string given, AnswerRows which) {
  TYubinGrid& grid = state_->grid;
  query.ApplyTo(grid);
  grid.Sub_SakuinSyori();
  Answer answer;
  answer.given = std::move(given);
  answer.message = grid.ErrMessege();
  answer.resolution = grid.Resolution();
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
    if (r.office.empty()) r.note = TownNote(r.town, r.townWithoutNote);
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
