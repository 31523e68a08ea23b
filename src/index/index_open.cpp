// Opening the index set named by the settings.
#include <string>

#include "index/file_names.h"
#include "index/index_readers.h"
#include "index/reader_texts.h"
#include "platform/file_system.h"
#include "platform/mapped_file_stream.h"

namespace pomaret {

namespace {

// A build killed while it renamed its files into place leaves some renamed and some not, with the
// marker still there; the next build finishes the renames. Until then the set is read as that
// build left it complete: each file from its temporary where that still exists.
bool CommitUnfinished(const std::string& dir) {
  return FileSystem::Default().Exists(dir + "/" + files::kCommitMarker);
}

template <typename Group>
void OpenGroup(Group& g, const std::string& dir, const char* name, bool commitUnfinished,
               const std::string& failed, MessageSink& sink) {
  // The name is joined as the separator and the file name, even to an empty directory, so an
  // absent CurrentDir never reaches files of the process's current directory.
  const std::string path = dir + "/" + name;
  if (commitUnfinished) g.Stream = OpenReadMapped(path + files::kTemporarySuffix);
  if (!g.Stream) g.Stream = OpenReadMapped(path);
  if (!g.Stream) {
    sink.ShowMessage(failed);
    return;
  }
  g.RecLen = static_cast<std::int32_t>(sizeof(typename Group::Record));
  g.FileSize = g.Stream->Size();
}

}  // namespace

void IndexReaders::Sub_OpenSyori() {
  std::string dir;
  {
    std::unique_ptr<TRegistry> reg = registry_.NewRegistry();
    reg->Root = RootKey::CurrentUser;
    if (!reg->OpenKeyReadOnly(kSettingsKey)) {
      sink_.ShowMessage(reader_text::kNoCurrentDir);
      return;
    }
    reg->ReadString("CurrentDir", dir);
    reg->CloseKey();
  }
  namespace t = reader_text;
  const bool unfinished = CommitUnfinished(dir);
  OpenGroup(TodoufukenReader, dir, files::kTodoufuken, unfinished, t::kOpenTodoufuken, sink_);
  OpenGroup(SichosonReader, dir, files::kSichoson, unfinished, t::kOpenSichoson, sink_);
  OpenGroup(KobetuReader, dir, files::kKobetu, unfinished, t::kOpenKobetu, sink_);
  OpenGroup(ZyusyoReader, dir, files::kZyusyo, unfinished, t::kOpenZyusyo, sink_);
  OpenGroup(ZyusyoSakuinReader, dir, files::kZyusyoSakuin, unfinished, t::kOpenZyusyoSakuin, sink_);
  OpenGroup(YomiSakuinReader, dir, files::kYomiSakuin, unfinished, t::kOpenYomiSakuin, sink_);
  OpenGroup(KobetuMeiSakuinReader, dir, files::kKobetuMeiSakuin, unfinished,
            t::kOpenKobetuMeiSakuin, sink_);
  OpenGroup(YubinBangoReader, dir, files::kYubinBango, unfinished, t::kOpenYubinBango, sink_);
}

bool IndexReaders::IndexSetOpen() const {
  return TodoufukenReader.Stream && SichosonReader.Stream && KobetuReader.Stream &&
         ZyusyoReader.Stream && ZyusyoSakuinReader.Stream && YomiSakuinReader.Stream &&
         KobetuMeiSakuinReader.Stream && YubinBangoReader.Stream;
}

}  // namespace pomaret
