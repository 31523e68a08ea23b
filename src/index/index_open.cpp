// Opening the index set named by the settings.
#include <string>

#include "index/file_names.h"
#include "index/index_readers.h"
#include "index/reader_texts.h"
#include "index/set_commit.h"
#include "index/set_shape.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "settings/settings_values.h"

namespace pomaret {

namespace {

// A build killed while it renamed its files into place leaves some renamed and some not, with the
// marker still there. Where the reader could not finish the renames itself (a read-only folder),
// the set is read as that build left it complete: each file from its temporary where that still
// exists.
bool CommitUnfinished(FileSystem& fs, const std::string& dir) {
  return fs.Exists(dir + "/" + files::kCommitMarker);
}

// Held shared while the set is opened: a build renames its files into place under the exclusive
// lock. Opening eight files is short, so a reader never holds up a commit for long.
FileLock LockForOpening(FileSystem& fs, const std::string& dir, std::chrono::milliseconds wait) {
  // An absent CurrentDir would put the lock file at the root of the file system.
  if (dir.empty()) return {};
  // A directory that holds no set gets no lock file from a mere search: a set whose first commit
  // is under way while it opens shows as one with files missing, never as a mix of two builds.
  const bool holdsSet =
      fs.Exists(dir + "/" + files::kTodoufuken) || fs.Exists(dir + "/" + files::kCommitMarker);
  return FileLock::Acquire(dir + "/" + files::kReplaceLock, FileLock::Mode::Shared, wait, holdsSet);
}

template <typename Group>
void OpenGroup(FileSystem& fs, Group& g, const std::string& dir, const char* name,
               bool commitUnfinished, const std::string& failed, MessageSink& sink) {
  // The name is joined as the separator and the file name, even to an empty directory, so an
  // absent CurrentDir never reaches files of the process's current directory.
  const std::string path = dir + "/" + name;
  if (commitUnfinished) g.Stream = fs.OpenReadMapped(path + files::kTemporarySuffix);
  if (!g.Stream) g.Stream = fs.OpenReadMapped(path);
  if (!g.Stream) {
    sink.ShowMessage(failed);
    return;
  }
  g.RecLen = static_cast<std::int32_t>(sizeof(typename Group::Record));
  g.FileSize = g.Stream->Size();
}

}  // namespace

void IndexReaders::OpenFiles() {
  std::string dir;
  {
    std::unique_ptr<TRegistry> reg = registry_.NewRegistry();
    reg->Root = RootKey::CurrentUser;
    if (!reg->OpenKeyReadOnly(kSettingsKey)) {
      sink_.ShowMessage(reader_text::kNoCurrentDir);
      return;
    }
    reg->ReadString(setting::kCurrentDir, dir);
    reg->CloseKey();
  }
  folder_ = dir;
  namespace t = reader_text;
  SettleDataFolder(fs_, dir, openWait_);
  // Without a lock file that can be made (a read-only directory) no build can replace the set
  // either, and the files are opened as they are.
  const FileLock lock = LockForOpening(fs_, dir, openWait_);
  // A set that stays half replaced for the whole wait is not opened, and told as such once: it is
  // not eight missing files.
  if (lock.status() == FileLock::Status::TimedOut) {
    sink_.ShowMessage(t::kSetBeingReplaced);
    return;
  }
  const bool unfinished = CommitUnfinished(fs_, dir);
  auto open = [&](auto& group, const char* name, const std::string& failed) {
    OpenGroup(fs_, group, dir, name, unfinished, failed, sink_);
  };
  open(TodoufukenReader, files::kTodoufuken, t::kOpenTodoufuken);
  open(SichosonReader, files::kSichoson, t::kOpenSichoson);
  open(KobetuReader, files::kKobetu, t::kOpenKobetu);
  open(ZyusyoReader, files::kZyusyo, t::kOpenZyusyo);
  open(ZyusyoSakuinReader, files::kZyusyoSakuin, t::kOpenZyusyoSakuin);
  open(YomiSakuinReader, files::kYomiSakuin, t::kOpenYomiSakuin);
  open(KobetuMeiSakuinReader, files::kKobetuMeiSakuin, t::kOpenKobetuMeiSakuin);
  open(YubinBangoReader, files::kYubinBango, t::kOpenYubinBango);
  OpenZenbun(dir, unfinished);
}

void IndexReaders::Sub_OpenSyori() {
  OpenFiles();
  if (!checkShape_ || !IndexSetOpen()) return;
  if (const std::string problem = SetShapeProblem(*this); !problem.empty()) {
    sink_.ShowMessage(problem);
    CloseAll();
  }
}

void IndexReaders::CloseAll() {
  auto close = [](auto& group) {
    group.Stream.reset();
    group.RecLen = 0;
    group.FileSize = 0;
  };
  close(TodoufukenReader);
  close(SichosonReader);
  close(KobetuReader);
  close(ZyusyoReader);
  close(ZyusyoSakuinReader);
  close(YomiSakuinReader);
  close(KobetuMeiSakuinReader);
  close(YubinBangoReader);
  Zenbun.Close();
}

bool IndexReaders::IndexSetOpen() const {
  return TodoufukenReader.Stream && SichosonReader.Stream && KobetuReader.Stream &&
         ZyusyoReader.Stream && ZyusyoSakuinReader.Stream && YomiSakuinReader.Stream &&
         KobetuMeiSakuinReader.Stream && YubinBangoReader.Stream;
}

}  // namespace pomaret
