#include "serve/index_set_source.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "index/file_names.h"
#include "index/record_formats.h"
#include "platform/codepage.h"

namespace pomaret {

namespace {

// What changes when a build puts a set in place: each renamed file gets a new inode and the folder
// a new change time. Compared, never ordered.
struct SetSignature {
  std::array<ino_t, std::size(files::kBuiltFiles)> inodes{};
  timespec folderChange{};
  bool operator==(const SetSignature& o) const {
    return inodes == o.inodes && folderChange.tv_sec == o.folderChange.tv_sec &&
           folderChange.tv_nsec == o.folderChange.tv_nsec;
  }
};

// `paths`: the folder, then each of the set's files.
SetSignature SignatureOf(const std::vector<std::string>& paths) {
  SetSignature sig;
  struct stat st {};
  if (::stat(paths[0].c_str(), &st) == 0) sig.folderChange = st.st_ctim;
  for (std::size_t i = 0; i < sig.inodes.size(); ++i) {
    if (::stat(paths[i + 1].c_str(), &st) == 0) sig.inodes[i] = st.st_ino;
  }
  return sig;
}

std::uint64_t EntriesIn(const std::string& dir) {
  struct stat st {};
  if (::stat((dir + "/" + files::kYubinBango).c_str(), &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size) / sizeof(YubinBango_Rec);
}

class CollectingSink final : public MessageSink {
 public:
  void ShowMessage(const std::string& text) override {
    if (!text_.empty()) text_ += "; ";
    text_ += Cp932ToUtf8(text);
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace

struct IndexSetSource::Slot {
  explicit Slot(const std::string& dir) : session(dir, sink) {}
  CollectingSink sink;
  LookupSession session;
};

struct IndexSetSource::Generation {
  SetSignature signature;
  IndexSetInfo info;
  std::vector<std::unique_ptr<Slot>> idle;  // under the source's mutex
};

IndexSetSource::IndexSetSource(std::string dir, bool changeEvents) : dir_(std::move(dir)) {
  watched_.push_back(dir_);
  for (const char* name : files::kBuiltFiles) watched_.push_back(dir_ + "/" + name);
  // A build puts each file in place by a rename, reported before the rename returns: a request
  // that starts later finds it queued. Opening a set creates its lock file at most, which is not
  // one of the names looked for.
  if (!changeEvents) return;
  notify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  constexpr std::uint32_t kEvents =
      IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
  if (notify_ >= 0 && ::inotify_add_watch(notify_, dir_.c_str(), kEvents) < 0) {
    ::close(notify_);
    notify_ = -1;
  }
}

IndexSetSource::~IndexSetSource() {
  if (notify_ >= 0) ::close(notify_);
}

bool IndexSetSource::SetFilesChanged() {
  bool changed = false;
  alignas(inotify_event) char events[4096];
  for (;;) {
    const ssize_t n = ::read(notify_, events, sizeof events);
    if (n <= 0) return changed;
    for (ssize_t at = 0; at < n;) {
      inotify_event event;
      std::memcpy(&event, events + at, sizeof event);
      const std::string_view name(events + at + sizeof event,
                                  event.len ? ::strnlen(events + at + sizeof event, event.len) : 0);
      at += static_cast<ssize_t>(sizeof event + event.len);
      if (event.mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
        changed = true;
        continue;
      }
      for (const char* file : files::kBuiltFiles) changed = changed || name == file;
    }
  }
}

IndexSetSource::Lease IndexSetSource::Acquire() {
  // Looked at before any session opens: a replacement that lands later changes it again, so the
  // next request notices even when this one opened the new files already. Without inotify (its
  // limits reached), each request looks at the files themselves.
  SetSignature seen;
  if (notify_ < 0) seen = SignatureOf(watched_);
  std::shared_ptr<Generation> gen;
  std::unique_ptr<Slot> slot;
  {
    const std::lock_guard lock(mutex_);
    // Under the lock: a request that starts after another has taken the news finds the new
    // generation in place.
    const bool changed =
        notify_ >= 0 ? SetFilesChanged() : !(current_ && current_->signature == seen);
    if (!current_ || reload_ || changed) {
      reload_ = false;
      auto next = std::make_shared<Generation>();
      next->signature = seen;
      next->info.generation = ++generations_;
      next->info.date = ReadDataDate(dir_);
      next->info.entries = EntriesIn(dir_);
      current_ = std::move(next);
    }
    gen = current_;
    if (!gen->idle.empty()) {
      slot = std::move(gen->idle.back());
      gen->idle.pop_back();
    }
  }
  // Opening maps eight files, under the set's replace lock shared: one whole set.
  if (!slot) slot = std::make_unique<Slot>(dir_);
  return Lease(*this, std::move(gen), std::move(slot));
}

void IndexSetSource::Reload() {
  const std::lock_guard lock(mutex_);
  reload_ = true;
}

void IndexSetSource::Return(const std::shared_ptr<Generation>& gen, std::unique_ptr<Slot> slot) {
  // A session of a set that failed to open is not kept: the next request tries again.
  if (!slot->session.Open()) return;
  const std::lock_guard lock(mutex_);
  // A session of a replaced set closes here, with the last request that read it.
  if (gen == current_ && !reload_) gen->idle.push_back(std::move(slot));
}

IndexSetSource::Lease::Lease(IndexSetSource& source, std::shared_ptr<Generation> gen,
                             std::unique_ptr<Slot> slot)
    : source_(&source), gen_(std::move(gen)), slot_(std::move(slot)) {}

IndexSetSource::Lease::Lease(Lease&& o) noexcept
    : source_(o.source_), gen_(std::move(o.gen_)), slot_(std::move(o.slot_)) {}

IndexSetSource::Lease::~Lease() {
  if (slot_) source_->Return(gen_, std::move(slot_));
}

bool IndexSetSource::Lease::Open() const { return slot_->session.Open(); }
const std::string& IndexSetSource::Lease::Problem() const { return slot_->sink.Text(); }
LookupSession& IndexSetSource::Lease::Session() { return slot_->session; }
const IndexSetInfo& IndexSetSource::Lease::Info() const { return gen_->info; }

}  // namespace pomaret
