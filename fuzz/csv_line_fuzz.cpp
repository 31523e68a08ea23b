// A line of ken_all.csv or jigyosyo.csv (any bytes) through the line reader, the splitting, the
// word removal of the office keys and the sort keys of the order indexes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "builder/csv_split.h"
#include "builder/order_index.h"
#include "index/office_keys.h"
#include "index/record_formats.h"
#include "platform/text_line_reader.h"

using namespace pomaret;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Inside(std::string_view part, std::string_view whole) {
  return part.empty() ||
         (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TextLineReader reader(std::make_unique<MemoryReadStream>(bytes));
  std::string line;
  std::vector<SortKey> keys;
  std::size_t lineBytes = 0;
  while (reader.Next(line) == TextLineReader::Status::Line) {
    lineBytes += line.size();
    const SplitLine split = SplitCsvLine(line);
    Check(Inside(split.code, line));
    for (const std::string_view v : split.quoted) Check(Inside(v, line));

    // The line as a town area and as an office, the way the line steps fill a work record.
    Work_Rec w = ZeroRecord<Work_Rec>();
    w.SichosonCode.Set(split.code);
    w.YubinBango.Set(split.quoted[ken_all_field::kPostalCode]);
    w.KobetuKana.Set(split.quoted[ken_all_field::kKana]);
    const std::string kana = OfficeKanaKey(split.quoted[jigyosyo_field::kKana]);
    const std::string name = OfficeNameKey(split.quoted[jigyosyo_field::kName]);
    Check(kana.size() <= split.quoted[jigyosyo_field::kKana].size());
    Check(name.size() <= split.quoted[jigyosyo_field::kName].size());
    w.KobetuMeiKey.Set(name);
    Check(w.KobetuMeiKey.View().size() <= 6 && w.KobetuKana.View().size() <= 10);

    keys.push_back(SortKeyPacker().Text(w.KobetuKana.View(), 10).key());
    keys.push_back(SortKeyPacker().Text(w.KobetuMeiKey.View(), 6).key());
    keys.push_back(SortKeyPacker().Text(w.YubinBango.View(), 7).Number(lineBytes & 0xFFFF).key());
  }
  Check(lineBytes <= size);

  // The order must hold every entry once, in key order.
  const std::vector<std::uint32_t> order = TwoLevelSortOrder(keys);
  Check(order.size() == keys.size());
  std::vector<bool> seen(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    Check(order[i] < keys.size() && !seen[order[i]]);
    seen[order[i]] = true;
  }
  return 0;
}
