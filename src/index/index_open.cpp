// Opening the index set named by the settings.
#include <string>

#include "index/file_names.h"
#include "index/index_readers.h"
#include "index/reader_texts.h"
#include "platform/mapped_file_stream.h"

namespace pomaret {

namespace {

template <typename Group>
void OpenGroup(Group& g, const std::string& dir, const char* name, const std::string& failed,
               MessageSink& sink) {
  // The name is joined as the separator and the file name, even to an empty directory, so an
  // absent CurrentDir never reaches files of the process's current directory.
  g.Stream = OpenReadMapped(dir + "/" + name);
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
  OpenGroup(TodoufukenReader, dir, files::kTodoufuken, t::kOpenTodoufuken, sink_);
  OpenGroup(SichosonReader, dir, files::kSichoson, t::kOpenSichoson, sink_);
  OpenGroup(KobetuReader, dir, files::kKobetu, t::kOpenKobetu, sink_);
  OpenGroup(ZyusyoReader, dir, files::kZyusyo, t::kOpenZyusyo, sink_);
  OpenGroup(ZyusyoSakuinReader, dir, files::kZyusyoSakuin, t::kOpenZyusyoSakuin, sink_);
  OpenGroup(YomiSakuinReader, dir, files::kYomiSakuin, t::kOpenYomiSakuin, sink_);
  OpenGroup(KobetuMeiSakuinReader, dir, files::kKobetuMeiSakuin, t::kOpenKobetuMeiSakuin, sink_);
  OpenGroup(YubinBangoReader, dir, files::kYubinBango, t::kOpenYubinBango, sink_);
}

bool IndexReaders::IndexSetOpen() const {
  return TodoufukenReader.Stream && SichosonReader.Stream && KobetuReader.Stream &&
         ZyusyoReader.Stream && ZyusyoSakuinReader.Stream && YomiSakuinReader.Stream &&
         KobetuMeiSakuinReader.Stream && YubinBangoReader.Stream;
}

}  // namespace pomaret
