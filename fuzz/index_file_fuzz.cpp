// An index set one of whose files is the fuzz input (the first byte picks which of the eight and
// the whole text, the rest is its content), the others taken from a small valid set, through every
// search of the grid and the whole text of every row it lists.
#include <cstdint>
#include <filesystem>
#include <string>

#include "index/file_names.h"
#include "lookup/yubin_grid.h"
#include "platform/file_system.h"
#include "platform/text_measure.h"
#include "settings/scratch_settings.h"
#include "small_index_set.h"

using namespace pomaret;

namespace {

class CountingSink final : public MessageSink {
 public:
  void ShowMessage(const std::string&) override { ++count; }
  int count = 0;
};

// The files an input may stand for.
const char* const kTargets[] = {files::kTodoufuken,      files::kSichoson,     files::kKobetu,
                                files::kZyusyo,          files::kZyusyoSakuin, files::kYomiSakuin,
                                files::kKobetuMeiSakuin, files::kYubinBango,   files::kZenbun};

const std::string& MixedSetDir() {
  static const std::string dir = [] {
    const std::string d = fuzz::ScratchDir("mixed");
    for (const char* name : kTargets) {
      std::filesystem::copy_file(JoinPath(fuzz::SmallIndexSetDir(), name), JoinPath(d, name),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* target = kTargets[data[0] % std::size(kTargets)];
  const std::string& dir = MixedSetDir();
  const std::string path = JoinPath(dir, target);
  fuzz::WriteBytes(path, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  {
    ScratchRegistryFactory registry(dir);
    CountingSink sink;
    FixedWidthMeasure measure;
    TYubinGrid grid(registry, sink, measure);
    grid.Font.Size = 10;
    for (const fuzz::GridQuery& q : fuzz::EverySearch()) {
      grid.SetSakuinData(q.data);
      grid.SetSakuinBango(q.code);
      grid.SetSakuinTodoufuken(q.pref);
      grid.SetSakuinSichoson(q.city);
      grid.SetSakuinKobetu(q.place);
      grid.Sub_SakuinSyori();
      for (int row = 0; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) grid.Cells(col, row);
        ZenbunRow whole;
        grid.WholeRowOf(row, whole);
        grid.ReadingsOfRow(row);
      }
    }
  }
  // Put the valid file back, so that the next input damages one file only.
  std::filesystem::copy_file(JoinPath(fuzz::SmallIndexSetDir(), target), path,
                             std::filesystem::copy_options::overwrite_existing);
  return 0;
}
