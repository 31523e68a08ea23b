// The order of a search's rows for the typed address: the row whose note holds the rest first,
// then the typed name itself, names beginning with it, the rest; offices and readings likewise.
#include "lookup/row_order.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace pomaret::test {
namespace {

std::string Cp(const std::string& utf8) { return Utf8ToCp932(utf8); }

struct Row {
  std::string code, town, office = {}, reading = {}, cityReading = {};
};

// The rows' codes in the order OrderRows gives for `place` and `rest` (none: an area search).
std::vector<std::string> Ordered(const std::vector<Row>& rows, const std::string& place,
                                 const char* rest, int* good = nullptr) {
  std::vector<Row> cp;
  for (const Row& r : rows) {
    cp.push_back({r.code, Cp(r.town), Cp(r.office), Cp(r.reading), Cp(r.cityReading)});
  }
  std::vector<RowFacts> facts;
  for (const Row& r : cp) facts.push_back({r.code, r.town, r.office, r.reading, r.cityReading});
  const AddressRest read = ReadAddressRest(Cp(rest ? rest : ""));
  const std::string typed = Cp(place);
  const RowOrder order = OrderRows(facts, {typed, rest ? &read : nullptr});
  if (good) *good = order.goodRows;
  std::vector<std::string> codes;
  for (const int i : order.order) codes.push_back(rows[static_cast<std::size_t>(i)].code);
  return codes;
}

using Codes = std::vector<std::string>;

TEST(RowOrder, TheRowWhoseNoteHoldsTheRestComesFirst) {
  const std::vector<Row> sapporo = {{"060-0001", "北一条西（１～１９丁目）"},
                                    {"064-0821", "北一条西（２０～２８丁目）"}};
  EXPECT_EQ(Ordered(sapporo, "北一条西", "二十五丁目"), (Codes{"064-0821", "060-0001"}));
  EXPECT_EQ(Ordered(sapporo, "北一条西", "3丁目"), (Codes{"060-0001", "064-0821"}));

  const std::vector<Row> ikebukuro = {
      {"170-0013", "東池袋（次のビルを除く）"},
      {"170-6090", "東池袋サンシャイン６０（地階・階層不明）"},
      {"170-6001", "東池袋サンシャイン６０（１階）"},
      {"170-6045", "東池袋サンシャイン６０（４５階）"},
  };
  EXPECT_EQ(Ordered(ikebukuro, "東池袋", "3-1-1サンシャイン60 45階").front(), "170-6045");
  EXPECT_EQ(Ordered(ikebukuro, "東池袋", "3-1-1サンシャイン６０　４５Ｆ").front(), "170-6045");
  EXPECT_EQ(Ordered(ikebukuro, "東池袋", "3-1-1サンシャイン60").front(), "170-6090");
  EXPECT_EQ(Ordered(ikebukuro, "東池袋", "3-1-1").front(), "170-0013");
  // A building whose name begins with the town's.
  const std::vector<Row> roppongi = {{"106-0032", "六本木（次のビルを除く）"},
                                     {"106-6001", "六本木泉ガーデンタワー（１階）"},
                                     {"106-6120", "六本木六本木ヒルズ森タワー（２０階）"}};
  EXPECT_EQ(Ordered(roppongi, "六本木", "6-10-1六本木ヒルズ森タワー２０Ｆ").front(), "106-6120");
}

TEST(RowOrder, TheTypedNameBeforeNamesThatHoldIt) {
  const std::vector<Row> rows = {
      {"141-0021", "上大崎"}, {"141-0099", "大崎町"}, {"141-0032", "大崎"}, {"141-0033", "西大崎"}};
  EXPECT_EQ(Ordered(rows, "大崎", "1-11-2"),
            (Codes{"141-0032", "141-0099", "141-0021", "141-0033"}));
  // An area search orders by the name alone.
  EXPECT_EQ(Ordered(rows, "大崎", nullptr).front(), "141-0032");
  // No place: the search's own order.
  EXPECT_EQ(Ordered(rows, "", nullptr), (Codes{"141-0021", "141-0099", "141-0032", "141-0033"}));
}

TEST(RowOrder, OfficesAndReadings) {
  const std::vector<Row> offices = {{"059-1393", "", "トヨタ自動車北海道　株式会社"},
                                    {"471-8571", "", "トヨタ自動車　株式会社"}};
  EXPECT_EQ(Ordered(offices, "トヨタ自動車", nullptr).front(), "471-8571");

  const std::vector<Row> readings = {
      {"374-0026", "新宿", "", "ｼﾝｼﾞｭｸ", "ﾀﾃﾊﾞﾔｼｼ"},
      {"160-0022", "新宿", "", "ｼﾝｼﾞｭｸ", "ｼﾝｼﾞｭｸｸ"},
      {"299-0000", "新宿台", "", "ｼﾝｼﾞｭｸﾀﾞｲ", "ﾓﾊﾞﾗｼ"},
  };
  int good = 0;
  EXPECT_EQ(Ordered(readings, "ｼﾝｼﾞｭｸ", nullptr, &good),
            (Codes{"160-0022", "374-0026", "299-0000"}));
  EXPECT_EQ(good, 1);
}

TEST(RowOrder, CountsTheRowsAsGoodAsTheFirst) {
  int good = 0;
  // Two towns of one name in two municipalities: as good as each other.
  Ordered({{"111-0032", "浅草"}, {"111-0025", "東浅草"}, {"981-0000", "浅草"}}, "浅草", "2-3-1",
          &good);
  EXPECT_EQ(good, 2);
  // Lines of one code count once.
  Ordered({{"604-8036", "石橋町"}, {"604-8036", "石橋町"}}, "石橋町", "", &good);
  EXPECT_EQ(good, 1);
}

TEST(RowOrder, ANoteThatLostItsEndRulesNothingOut) {
  const auto facts = [](bool cut) {
    std::vector<RowFacts> rows(2);
    rows[0].code = "450-0002";
    rows[0].town = Cp("名駅（その他）");
    rows[1].code = "453-0002";
    // As the index joins it: the first line lost "３－４、" to its field.
    rows[1].town =
        Cp("名駅（１－１－８、１－１－１２、１－１－１３、１－１－１４、１－１－３－７）");
    rows[1].noteMayBeCut = cut;
    return rows;
  };
  const std::string place = Cp("名駅");
  const AddressRest lost = ReadAddressRest("1-3-4");
  EXPECT_EQ(OrderRows(facts(false), {place, &lost}).goodRows, 1);
  EXPECT_EQ(OrderRows(facts(true), {place, &lost}).goodRows, 2);
  // What is left of it still decides what it holds.
  const AddressRest kept = ReadAddressRest("1-1-8");
  const RowOrder order = OrderRows(facts(true), {place, &kept});
  EXPECT_EQ(order.order.front(), 1);
  EXPECT_EQ(order.goodRows, 1);
}

TEST(RowOrder, AMunicipalityListingPutsTheRowsForItsNextNumberFirst) {
  std::vector<RowFacts> rows(3);
  const char* towns[] = {"小菅村の次に１～６６３番地がくる場合", "以下に掲載がない場合",
                         "小菅村の次に６６４番地以降がくる場合"};
  const char* codes[] = {"409-0142", "409-0200", "409-0211"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].code = codes[i];
    rows[i].town = Cp(towns[i]);
  }
  const RowOrder high = OrderAfterMunicipality(rows, ReadAddressRest("700"));
  EXPECT_EQ(high.order, (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(high.goodRows, 1);
  EXPECT_TRUE(high.byNote);
  // A rest that does not begin with a 番地 leaves the listing as it is.
  EXPECT_TRUE(OrderAfterMunicipality(rows, ReadAddressRest(Cp("1丁目2"))).order.empty());
}

}  // namespace
}  // namespace pomaret::test
