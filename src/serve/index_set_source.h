// The index set under a running server. Each request leases a lookup session of the set that was
// in place when the request started and keeps it to its end; a session holds its set's files open,
// so a build that replaces the set in the meantime leaves the request reading the old files whole.
// A request that starts after the replacement gets a session of the new set: the folder's change
// events (inotify) are read when each request starts, and Reload() makes the next request open the
// set afresh whatever it saw. A new set takes over only once it opens; until then the old one
// answers, unless its own files were written over in place, which leaves no whole set to answer
// from until the new files have been still for a while and open.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "index/data_date.h"
#include "index/file_names.h"
#include "lookup/lookup_session.h"

namespace pomaret {

// What the server tells about the set it answers from.
struct IndexSetInfo {
  std::uint64_t generation = 0;  // counts the sets this server has opened, from 1
  std::optional<DataDate> date;
  std::uint64_t entries = 0;  // the postal-code index's entries: town areas and offices
};

// What the folder shows of a set without opening it: its change time, and for each of the files a
// build puts in place the inode (a rename brings a new one), the size and the modification time
// (a copy over the file in place changes those alone). Compared, never ordered.
struct SetSignature {
  struct File {
    std::uint64_t inode = 0;  // 0: the file is absent
    std::int64_t size = 0;
    timespec modified{};
  };
  timespec folderChange{};
  std::array<File, std::size(files::kBuiltFiles)> files{};

  static SetSignature Of(const std::string& dir);
  bool operator==(const SetSignature& o) const;
  // Whether one of the index files is the file `before` saw, with other contents.
  bool WrittenInPlaceSince(const SetSignature& before) const;
};

class IndexSetSource {
  struct Generation;
  struct Slot;

 public:
  // How long the set's files must stay as they are after a write in place before they are opened:
  // a copy under way changes them again well within it.
  static constexpr std::chrono::milliseconds kSettleTime{1000};

  // `changeEvents` false: the set's files are looked at on each request instead of the folder's
  // change events, as when inotify cannot be had.
  explicit IndexSetSource(std::string dir, bool changeEvents = true);
  ~IndexSetSource();
  IndexSetSource(const IndexSetSource&) = delete;
  IndexSetSource& operator=(const IndexSetSource&) = delete;

  class Lease {
   public:
    Lease(Lease&&) noexcept;
    ~Lease();
    // False when no set could be opened; Problem() then says why (UTF-8).
    bool Open() const;
    const std::string& Problem() const;
    // Only when Open().
    LookupSession& Session();
    const IndexSetInfo& Info() const;

   private:
    friend class IndexSetSource;
    Lease(IndexSetSource& source, std::shared_ptr<Generation> gen, std::unique_ptr<Slot> slot);
    explicit Lease(std::string problem);
    IndexSetSource* source_ = nullptr;
    std::shared_ptr<Generation> gen_;
    std::unique_ptr<Slot> slot_;
    std::string problem_;
  };

  // A session of the set in place now.
  Lease Acquire();
  // The next Acquire opens the set afresh (SIGHUP).
  void Reload();
  const std::string& Dir() const { return dir_; }

 private:
  void Return(const std::shared_ptr<Generation>& gen, std::unique_ptr<Slot> slot);
  // Drains the folder's change events; true when one concerns the set's files or the folder.
  bool SetFilesChanged();
  // Under the lock: whether the files now seen call for opening them as a new set, with the
  // current one set aside first when its files were written over.
  bool ShouldOpen(const SetSignature& seen, std::chrono::steady_clock::time_point now);

  std::string dir_;
  int notify_ = -1;  // inotify on the folder; -1: the files are looked at on every request
  std::mutex mutex_;
  std::condition_variable opened_;       // a request's opening of a new set has ended
  std::shared_ptr<Generation> current_;  // the set answered from; none before one opened
  std::uint64_t generations_ = 0;
  bool reload_ = false;
  bool look_ = true;      // the folder changed since its files were last looked at
  bool opening_ = false;  // a request is opening the files as a new set
  // Files written over in place, waiting to stay still for kSettleTime.
  std::optional<SetSignature> settling_;
  std::chrono::steady_clock::time_point settlingSince_;
  // Files that failed to open, tried again when they change or a second later.
  std::optional<SetSignature> failed_;
  std::string failure_;
  std::chrono::steady_clock::time_point failedAt_;
};

}  // namespace pomaret
