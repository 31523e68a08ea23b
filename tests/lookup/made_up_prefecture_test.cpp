// A whole address whose names are none of the set's keeps the parts it was typed with, a made-up
// prefecture included, so that the fields show what was looked for when nothing is found.
#include <gtest/gtest.h>

#include "lookup/lookup_texts.h"
#include "lookup/small_set_grid.h"

namespace pomaret::test {
namespace {

class MadeUpPrefecture : public SmallSetGridTest<MadeUpPrefecture> {
 public:
  static bool BuildSet(const std::string& dir) {
    return BuildIndexSet(dir, {{"01101", "0600042", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ", "ｵｵﾄﾞｵﾘﾆｼ", "北海道",
                                "札幌市中央区", "大通西"}});
  }
};

TEST_F(MadeUpPrefecture, AWholeAddressThatFindsNothingKeepsItsTypedParts) {
  grid->SetSakuinData(Utf8ToCp932("架空県千代田区銀河"));
  grid->SetSakuinBango("");
  grid->SetSakuinTodoufuken("");
  grid->SetSakuinSichoson("");
  grid->SetSakuinKobetu("");
  grid->Sub_SakuinSyori();
  EXPECT_EQ(grid->ResultCount(), 0);
  EXPECT_EQ(grid->ErrMessege(), lookup_text::kNoMatch);
  EXPECT_EQ(Cp932ToUtf8(grid->SakuinTodoufuken()), "架空県");
  EXPECT_EQ(Cp932ToUtf8(grid->SakuinSichoson()), "千代田区");
  EXPECT_EQ(Cp932ToUtf8(grid->SakuinKobetu()), "銀河");
}

}  // namespace
}  // namespace pomaret::test
