// The index set under a running server. Each request leases a lookup session of the set that was
// in place when the request started and keeps it to its end; a session holds its set's files open,
// so a build that replaces the set in the meantime leaves the request reading the old files whole.
// A request that starts after the replacement gets a session of the new set: the folder's change
// events (inotify) are read when each request starts, and Reload() makes the next request open the
// set afresh whatever it saw.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "index/data_date.h"
#include "lookup/lookup_session.h"

namespace pomaret {

// What the server tells about the set it answers from.
struct IndexSetInfo {
  std::uint64_t generation = 0;  // counts the sets this server has opened, from 1
  std::optional<DataDate> date;
  std::uint64_t entries = 0;  // the postal-code index's entries: town areas and offices
};

class IndexSetSource {
  struct Generation;
  struct Slot;

 public:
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
    // False when the set could not be opened; Problem() then says why (UTF-8).
    bool Open() const;
    const std::string& Problem() const;
    LookupSession& Session();
    const IndexSetInfo& Info() const;

   private:
    friend class IndexSetSource;
    Lease(IndexSetSource& source, std::shared_ptr<Generation> gen, std::unique_ptr<Slot> slot);
    IndexSetSource* source_;
    std::shared_ptr<Generation> gen_;
    std::unique_ptr<Slot> slot_;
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

  std::string dir_;
  std::vector<std::string> watched_;  // the folder and the set's files, looked at per request
  int notify_ = -1;                   // inotify on the folder; -1: watched_ is looked at instead
  std::mutex mutex_;
  std::shared_ptr<Generation> current_;
  std::uint64_t generations_ = 0;
  bool reload_ = false;
};

}  // namespace pomaret
