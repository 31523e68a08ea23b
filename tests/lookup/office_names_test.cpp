// Which office a name written beside an address stands for, and where an address begins after
// such a name: a few offices of one municipality, the forms customers type.
#include "lookup/office_names.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace pomaret::test {
namespace {

std::string Cp(const char* utf8) { return Utf8ToCp932(utf8); }

TEST(OfficeNames, TheOfficeThatFitsBestIsChosenAndTiesAreKept) {
  const char* data[][2] = {
      {"国立大学法人　秋田大学", "手形学園町１－１"},
      {"秋田大学医学部附属病院", "広面字蓮沼４４番２"},
      {"株式会社　ＪＭＳ", "加古町１２－１７"},
      {"ＤＣＭ　株式会社", "三本柳１０－２２－１"},
      {"日本放送協会　仙台放送局", "本町２－２０－１"},
      {"山田工業　第一工場", "東町１"},
      {"山田工業　第二工場", "西町２"},
  };
  std::vector<OfficeOfMunicipality> offices;
  for (const auto& [name, address] : data) offices.push_back({Cp(name), Cp(address)});
  struct Case {
    const char* typed;
    const char* town;
    std::vector<std::size_t> best;
    bool whole;
  };
  const Case cases[] = {
      // A short form the data's name ends with beats one it only begins with.
      {"秋田大学", "", {0}, false},
      {"秋田大学総務課", "", {0}, false},
      {"第一ビル5F秋田大学", "", {0}, false},
      {"秋田大学医学部附属病院", "", {1}, true},
      // Company forms as the data writes them, shortened, as typed symbols, or left out.
      {"㈱ＪＭＳ", "", {2}, true},
      {"(株)JMS", "", {2}, true},
      {"ＪＭＳ", "", {2}, true},
      {"DCM株式会社本社", "", {3}, true},
      {"日本放送協会仙台放送局", "", {4}, true},
      // Equally good: both, unless the town decides.
      {"山田工業", "", {5, 6}, false},
      {"山田工業", "西町", {6}, false},
      {"山田工業第二工場", "", {6}, true},
      // Nothing the offices hold, and a name too short to say anything.
      {"丸の内ビル", "", {}, false},
      {"秋", "", {}, false},
      {"", "", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const OfficeChoice choice = ChooseOffice(Cp(c.typed), offices, Cp(c.town));
    EXPECT_EQ(choice.best, c.best);
    if (!c.best.empty()) {
      EXPECT_EQ(choice.whole, c.whole);
    }
  }
}

TEST(OfficeNames, CompanyFormsAreToldInEveryTypedForm) {
  for (const char* typed : {"株式会社山田", "㈱山田", "(株)山田", "山田（有）", "有限会社　山田"}) {
    EXPECT_TRUE(WritesCompanyForm(Cp(typed))) << typed;
  }
  for (const char* typed : {"山田ビル", "（仮）山田", "", "第一ビル5F"}) {
    EXPECT_FALSE(WritesCompanyForm(Cp(typed))) << typed;
  }
}

TEST(OfficeNames, AnAddressBeginsAfterTheNameBeforeIt) {
  AddressNames names;
  names.AddPrefecture(10, Cp("群馬県"));
  names.AddPrefecture(4, Cp("宮城県"));
  names.AddMunicipality(10, 1, Cp("前橋市"));
  names.AddMunicipality(4, 2, Cp("仙台市青葉区"));
  names.Seal();
  struct Case {
    const char* text;
    bool prefectureOnly;
    std::optional<std::size_t> at;  // bytes of code page 932
  };
  const Case cases[] = {
      {"群馬県庁群馬県前橋市大手町1-1-1", false, 8},
      {"日本放送協会仙台放送局宮城県仙台市青葉区本町2-20-1", false, 22},
      // Without its prefecture, only where no prefecture follows at all.
      {"群馬大学前橋市荒牧町4-2", false, 8},
      {"群馬大学前橋市荒牧町4-2", true, std::nullopt},
      // A letterhead's code, and an address before an office named with its prefecture.
      {"〒371-8570群馬県前橋市大手町1-1-1", false, std::nullopt},
      {"前橋市大手町1-1-1群馬県前橋市役所", true, std::nullopt},
      // An address alone, and no address at all.
      {"群馬県前橋市大手町1-1-1", false, std::nullopt},
      {"どこでもない", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AddressAfterName(Cp(c.text), names, c.prefectureOnly), c.at);
  }
}

}  // namespace
}  // namespace pomaret::test
