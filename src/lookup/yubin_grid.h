// TYubinGrid: the lookup engine and its result table in one object. It holds the query, keeps the
// index set open for its whole life, and on each refresh runs one search whose outcome comes back
// in the rows, RowCount and ErrMessege.
//
// Columns: 0 postal code (entry rows only), 1 prefecture, 2 municipality, 3 place or an office's
// address, 4 office name. Row 0 is the header; with no result RowCount is 2 and row 1 is empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "index/index_readers.h"
#include "lookup/address_names.h"
#include "lookup/address_resolution.h"
#include "lookup/address_resolver.h"
#include "lookup/index_municipalities.h"
#include "lookup/index_town_areas.h"
#include "lookup/note_conditions.h"
#include "lookup/office_names.h"
#include "platform/message_sink.h"
#include "platform/registry.h"
#include "platform/string_grid.h"
#include "platform/text_measure.h"

namespace pomaret {

class TYubinGrid : public TStringGrid, protected IndexReaders {
 public:
  // A row's entry as the search found it, read once with the row: what the answers hand on
  // (readings, the municipality's code, the whole text's check) needs no second read of the index.
  struct FoundRow {
    Kobetu_Rec entry;  // RecNo 0 for a row without an entry
    Str<5> municipalityCode;
    Str<24> municipalityKana;
    Str<8> prefectureKana;
  };

  // Opens the index set named by CurrentDir of the settings that `registry` gives; failures go
  // to `sink`, and the grid is usable all the same (its searches then find nothing). The files are
  // opened through `fs`. `checkSetShape` off opens files that do not fit together all the same,
  // for a test that reads such a set on purpose.
  TYubinGrid(RegistryFactory& registry, MessageSink& sink, const TextMeasure& measure,
             FileSystem& fs = FileSystem::Default(), bool checkSetShape = true);
  ~TYubinGrid() override;

  const std::string& SakuinData() const { return FSakuinData; }
  // `typed` is the text as the user gave it, before its spaces were removed: what the rest of an
  // address is cut from. Empty when it is `v` itself.
  void SetSakuinData(std::string v, std::string typed = {}) {
    FSakuinData = std::move(v);
    typedData_ = std::move(typed);
  }
  void SetSakuinBango(std::string v) { FSakuinBango = std::move(v); }
  const std::string& SakuinTodoufuken() const { return FSakuinTodoufuken; }
  void SetSakuinTodoufuken(std::string v) { FSakuinTodoufuken = std::move(v); }
  const std::string& SakuinSichoson() const { return FSakuinSichoson; }
  void SetSakuinSichoson(std::string v) { FSakuinSichoson = std::move(v); }
  const std::string& SakuinKobetu() const { return FSakuinKobetu; }
  void SetSakuinKobetu(std::string v) { FSakuinKobetu = std::move(v); }
  const std::string& ErrMessege() const { return FErrMessege; }
  // The window never reads the code back; the command line reports it.
  const std::string& SakuinBango() const { return FSakuinBango; }

  // The names of the open set, read once, when a search first needs them: a code lookup or a
  // listing, most of a command line's runs, never pays for reading them.
  const AddressNames& Names();

  // Data rows the last refresh filled: RowCount - 1, or 0 when it found nothing.
  int ResultCount() const { return resultRows_; }
  // Whether the last refresh stopped at its search's row limit.
  bool Truncated() const { return stopped_; }
  // What the last refresh understood of its query.
  const AddressResolution& Resolution() const { return resolution_; }
  using IndexReaders::Folder;
  using IndexReaders::IndexSetOpen;

  // The refresh: rebuilds the header, runs the one search the query asks for and fills the rows.
  // May change SakuinBango and the three parts; callers read the parts back.
  void Sub_SakuinSyori();

  // The place of data row `row` as an address writes it: a town area's name without Japan Post's
  // notes (address_notes.h), read with the lines before its entry that share its code; any other
  // row's place as the grid shows it.
  std::string PlaceWithoutNotes(int row);

  // The readings of data row `row` as the data spells them (half-width katakana): its
  // prefecture's, municipality's and entry's. Empty for a row without a code.
  struct RowReadings {
    std::string prefecture, municipality, entry;
    std::string municipalityCode;  // the municipality's local government code
  };
  RowReadings ReadingsOfRow(int row) const;

  // The whole text of data row `row`'s entry as the set's zenbun.uda holds it; false for a row
  // without an entry, or when the set has no whole text for it (the cells are then all there is).
  bool WholeRowOf(int row, ZenbunRow& whole) const;

 private:
  // Forgets all that the last refresh found out: a pooled session answers one client after
  // another, and nothing of one query may reach the answer to the next. Every value a refresh
  // leaves for its answer is reset here; what is kept per row is written with each row.
  void StartRefresh();
  void Sub_SearchZyusyo();
  // Records what the refresh that just ran understood of its query.
  void NoteResolution(bool code);
  // The search the three parts ask for, as the parts stand.
  void SearchParts();
  // The same, and when it lists nothing, once more with every part typed as a reading searched
  // as one, then with each other form the place may be printed in (PrintedForms).
  void SearchPartsOrReadings();
  // After a search that listed rows: when a part is a reading typed in full-width kana, which
  // may also spell a name (あいの里, an office's アイコク), the rows of the reading follow the
  // names' rows, those already listed left out, within the search's limit.
  void AddReadingRows();
  // A whole address: searched as written (SearchWrittenAddress), then through an office named
  // before it or after its block numbers (office_search.cpp).
  void SearchResolvedAddress();
  // The address as written: resolved once (ResolveAddress), searched, its rows ordered. Gives the
  // rest as read: its building words (folded) are where an office may be named.
  AddressRest SearchWrittenAddress();
  // The office of the resolved municipality that `name` stands for answers instead of the town;
  // the answer says when none or several do (`sure`: surely an office's name, which says so
  // also when none fits; `whole`: only an office whose whole name it holds).
  void AnswerNamedOffice(const std::string& name, bool sure, bool whole);
  // The offices of the municipality named so in prefecture `prefecture`, from the index.
  std::vector<OfficeOfMunicipality> OfficesOf(std::string_view prefecture,
                                              std::string_view municipality);
  // Puts the rows in the order OrderRows gives for the place part and `rest` (none for an area
  // search), and notes the good rows in the resolution.
  void OrderResultRows(const AddressRest* rest);
  // Puts the rows for a 番地 right after the municipality first; false when no row is such.
  bool OrderAfterMunicipality(const AddressRest& rest);
  void OrderRowsByFit(const AddressRest* rest);
  // After the order: an address without its prefecture whose town is named alike in other
  // municipalities the municipality part names (中央区日本橋) lists each of them as a good row.
  void ListEveryPlaceItFits();
  // The rows of each of `places` after those of the place searched, each listed once.
  void AddRowsOfPlaces(const std::vector<std::string>& places);
  // The first row of each of `places` (the town itself, else one beginning with it) moved up
  // after the first row: as good as it.
  void PutEachPlaceFirst(const std::vector<std::string>& places);
  // More lines than the longest note of the published data spans (nine): a walk back that reaches
  // it without finding a bracket starts from a line outside any note.
  static constexpr std::uint32_t kNoteLinesMax = 16;
  // The lines of town-area entry `entry`'s code and municipality before it, nearest first, back to
  // the first one `last` holds true for, within as many lines as a note spans; `self` gets the
  // entry's record. False when the entry cannot be read.
  bool NoteLinesBefore(std::uint32_t entry, Kobetu_Rec& self, std::vector<std::string>& before,
                       bool (*last)(std::string_view line));
  // Line `n` into `line` when it is a town area of `self`'s code and municipality.
  bool SameCodeLine(std::uint32_t n, const Kobetu_Rec& self, std::string& line);
  // A town-area entry's name as the data writes it, with the whole of a note that the data splits
  // over several lines of one code.
  // `cut` (when given) tells whether a line of the note filled the name's field, and so may
  // have lost its end.
  std::string TownWithWholeNote(std::uint32_t entry, bool* cut = nullptr);
  // The town areas the resolver asks about, read from the open set when first asked.
  IndexTownAreas& TownAreas();
  // Data rows moved out of the grid and written back in `order` (indexes into `rows`).
  struct MovedRow {
    std::string cells[5];
    int height;
    std::uint32_t townEntry;
    FoundRow found;
  };
  MovedRow TakeMovedRow(int row);
  // The entry data row `row` shows, as found; none for a row without one.
  const FoundRow* FoundOfRow(int row) const;
  void PlaceMovedRows(std::vector<MovedRow>& rows, const std::vector<int>& order);
  void Sub_ListTodoufuken();
  void Sub_SearchYubinBango();
  void Sub_SplitSakuinData();
  void Sub_CheckKana();
  void Sub_SearchSichosonKobetu();
  void Sub_SearchKobetu();
  void Sub_SearchSichoson();
  void Sub_SearchTodoufuken();

  // The walk over municipalities shared by the two searches that differ only by the name filter.
  void SearchMunicipalityEntries(bool filterByName);
  // The walk's step on the current municipality: its entries when its name (its reading when
  // `cityKana`) holds the municipality part and its prefecture passes.
  void ListMunicipalityEntries(bool filterByName, bool prefKana, bool cityKana, bool placeKana);
  // The municipality sieves of the open set, read when a search first needs them.
  const IndexMunicipalities& Municipalities();
  void WriteHeader();

  // Result counting against a search's limit.
  void StartCount(int limit, const std::string& limitText);
  // Adds a data row; false (with the limit text set) when the limit is passed.
  bool TakeRow();
  bool Stopped() const { return stopped_; }
  int Count() const { return count_; }
  void NoResult(const std::string& text);

  void SetRowCells(int row, const std::string_view (&cells)[5]);
  void WriteEntryRow(int row);
  void WriteMunicipalityRow(int row);
  void WritePrefectureRow(int row);
  // Makes the prefecture of the current municipality current in TodoufukenReader.
  void ReadPrefectureOfMunicipality();
  // Runs the kana test on `part`.
  bool IsKanaPart(const std::string& part);
  // The prefecture filter of the area searches: passes every record when the part is empty.
  bool PrefectureMatches(bool kana) const;

  std::optional<AddressNames> names_;
  AddressResolution resolution_;
  std::string FSakuinData;
  std::string typedData_;
  std::string FSakuinBango;
  std::string FSakuinTodoufuken;
  std::string FSakuinSichoson;
  std::string FSakuinKobetu;
  std::string FErrMessege;
  std::string KanaText;
  std::uint8_t KanaFlag = 0;

  int count_ = 0;
  int limit_ = 0;
  const std::string* limitText_ = nullptr;
  bool stopped_ = false;
  int resultRows_ = 0;
  // The entry number of each town-area row of the last refresh; 0 for any other row.
  std::vector<std::uint32_t> townEntryOfRow_;
  // Each town-area or office row's entry as the search read it; zero for any other row.
  std::vector<FoundRow> found_;
  std::optional<IndexTownAreas> townAreas_;
  // The offices of each municipality OfficesOf was asked about, by its record number.
  std::unordered_map<std::uint32_t, std::vector<OfficeOfMunicipality>> officesOf_;
  std::optional<IndexMunicipalities> municipalities_;
};

// The prefecture number a municipality code starts with: its first two characters as a decimal
// number; none when they are not digits.
std::optional<std::uint32_t> PrefectureNumber(std::string_view sichosonCode);

// The prefecture and municipality names of an open set, read straight from its two files without
// disturbing the readers' current records; what cannot be read is left out, silently, since the
// searches report the same damage when they meet it.
AddressNames ReadAddressNames(IndexReaders& readers);

}  // namespace pomaret
