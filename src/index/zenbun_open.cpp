// Opening the set's whole text with its eight files, under the same lock and from the same build.
#include "index/index_readers.h"

namespace pomaret {

void IndexReaders::OpenZenbun(const std::string& dir, bool commitUnfinished) {
  Zenbun.Close();
  // Without the entries the texts have nothing to belong to.
  if (!KobetuReader.Stream || KobetuReader.FileSize < 0) return;
  const std::string path = dir + "/" + files::kZenbun;
  std::unique_ptr<TFileStream> stream;
  if (commitUnfinished) stream = fs_.OpenReadMapped(path + files::kTemporarySuffix);
  if (!stream) stream = fs_.OpenReadMapped(path);
  const std::uint64_t entries =
      static_cast<std::uint64_t>(KobetuReader.FileSize) / kRecLen<Kobetu_Rec>;
  Zenbun.Open(std::move(stream), entries);
}

}  // namespace pomaret
