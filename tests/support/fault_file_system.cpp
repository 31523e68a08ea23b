/*
 * Injects faults into file access for tests. Each call looks up the path's last component in the
 * test's maps and fails at once when that name is listed; otherwise it passes the call to the
 * default file system. A returned stream is wrapped in FailingStream when a byte budget or a
 * stream-sync failure is set for that name. Rename, SyncFile and SyncDir append to log in call
 * order. renamed_ records that a rename other than the commit marker's has been passed on, and it
 * switches the directory sync's key from "." to "..".
 */
#include "support/fault_file_system.h"

#include <filesystem>

namespace pomaret::test {

namespace {

// Keys are bare file names, so the same entry matches the file in any folder.
std::string NameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// Passes calls to a real stream until its byte budget for writes or reads is spent.
class FailingStream final : public TFileStream {
 public:
  FailingStream(std::unique_ptr<TFileStream> inner, std::int64_t writeBudget,
                std::int64_t readBudget, bool failSync = false)
      : TFileStream(-1),
        inner_(std::move(inner)),
        writeBudget_(writeBudget),
        readBudget_(readBudget),
        failSync_(failSync) {}

  // position_ follows the inner stream only when the seek succeeds; a negative result is passed
  // back unchanged.
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override {
    const std::int64_t p = inner_->Seek(offset, origin);
    if (p >= 0) position_ = p;
    return p;
  }
  std::int64_t Size() const override { return inner_->Size(); }
  // A read larger than the budget left fails without touching the inner stream, and later smaller
  // reads may still pass.
  bool ReadExact(void* buffer, std::size_t count) override {
    if (Spend(readBudget_, count)) return Sync(inner_->ReadExact(buffer, count));
    return false;
  }
  bool WriteExact(const void* buffer, std::size_t count) override {
    if (Spend(writeBudget_, count)) return Sync(inner_->WriteExact(buffer, count));
    return false;
  }
  // With failSync_ set, the inner stream is never synced.
  bool Sync() override { return !failSync_ && inner_->Sync(); }

 private:
  // A negative budget means no limit. With a budget of 10, a 6-byte call passes and leaves 4, and
  // a following 6-byte call fails.
  static bool Spend(std::int64_t& budget, std::size_t count) {
    if (budget < 0) return true;
    if (static_cast<std::int64_t>(count) > budget) return false;
    budget -= static_cast<std::int64_t>(count);
    return true;
  }
  // Copies the inner position after every read or write, whether or not it succeeded.
  bool Sync(bool ok) {
    position_ = inner_->Position();
    return ok;
  }

  std::unique_ptr<TFileStream> inner_;
  std::int64_t writeBudget_;
  std::int64_t readBudget_;
  bool failSync_;
};

}  // namespace

std::unique_ptr<TFileStream> FaultFileSystem::OpenRead(const std::string& path) {
  // failOpen is checked before the real open, so a listed file is never opened.
  if (failOpen.count(NameOf(path))) return nullptr;
  return FailReads(path, real().OpenRead(path));
}

std::unique_ptr<TFileStream> FaultFileSystem::OpenReadMapped(const std::string& path) {
  if (failOpen.count(NameOf(path))) return nullptr;
  return FailReads(path, real().OpenReadMapped(path));
}

std::unique_ptr<TFileStream> FaultFileSystem::FailReads(const std::string& path,
                                                        std::unique_ptr<TFileStream> s) {
  // Only reads are limited here, and the write budget is -1, no limit; a null stream from the real
  // open passes through as is.
  const auto r = failReadAfter.find(NameOf(path));
  if (!s || r == failReadAfter.end()) return s;
  return std::make_unique<FailingStream>(std::move(s), -1, r->second);
}

std::unique_ptr<TFileStream> FaultFileSystem::Create(const std::string& path) {
  const std::string name = NameOf(path);
  if (failCreate.count(name)) return nullptr;
  auto s = real().Create(path);
  const auto w = failWriteAfter.find(name);
  const auto r = failReadAfter.find(name);
  const bool failSyncOfStream = failStreamSync.count(name) > 0;
  // Streams with nothing set for their name are returned unwrapped.
  if (!s || (w == failWriteAfter.end() && r == failReadAfter.end() && !failSyncOfStream)) return s;
  return std::make_unique<FailingStream>(std::move(s), w == failWriteAfter.end() ? -1 : w->second,
                                         r == failReadAfter.end() ? -1 : r->second,
                                         failSyncOfStream);
}

bool FaultFileSystem::Rename(const std::string& from, const std::string& to) {
  // The attempt is logged even when it then fails.
  log.push_back("rename " + NameOf(from));
  // A count of 0 fails every rename, a positive count is spent one success at a time, and a
  // negative count never fails. With 1, the first rename succeeds and every later one fails.
  if (failRename || renamesBeforeFailure == 0) return false;
  if (renamesBeforeFailure > 0) --renamesBeforeFailure;
  // The commit marker is renamed into place before the folder sync that precedes the set's.
  if (NameOf(from) != "index-set.commit.new") renamed_ = true;
  return real().Rename(from, to);
}

bool FaultFileSystem::SyncFile(const std::string& path) {
  // Logged before the check, so failed syncs appear in log as well.
  log.push_back("sync " + NameOf(path));
  return !failSync.count(NameOf(path)) && real().SyncFile(path);
}

bool FaultFileSystem::SyncDir(const std::string& dir) {
  log.push_back("sync .");
  // The log always reads "sync .", but the failure key is "." until renamed_ is set and ".." after
  // it.
  return !failSync.count(renamed_ ? ".." : ".") && real().SyncDir(dir);
}

}  // namespace pomaret::test
