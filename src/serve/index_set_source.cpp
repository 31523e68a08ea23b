#include "serve/index_set_source.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "index/file_names.h"
#include "index/record_formats.h"
#include "platform/codepage.h"

namespace pomaret {

namespace {

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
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

constexpr const char* kBeingWritten =
    "its files are being written over in place; it opens once they have been still for a second";
// A set that failed to open is tried again this often while nothing tells of a change: what
// failed may have been passing, such as the descriptors running out.
constexpr std::chrono::seconds kRetryTime{1};

}  // namespace

SetSignature SetSignature::Of(const std::string& dir) {
  SetSignature sig;
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) sig.folderChange = st.st_ctim;
  for (std::size_t i = 0; i < sig.files.size(); ++i) {
    if (::stat((dir + "/" + files::kBuiltFiles[i]).c_str(), &st) != 0) continue;
    sig.files[i] = {static_cast<std::uint64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size),
                    st.st_mtim};
  }
  return sig;
}

bool SetSignature::operator==(const SetSignature& o) const {
  if (!SameTime(folderChange, o.folderChange)) return false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const File &a = files[i], &b = o.files[i];
    if (a.inode != b.inode || a.size != b.size || !SameTime(a.modified, b.modified)) return false;
  }
  return true;
}

bool SetSignature::WrittenInPlaceSince(const SetSignature& before) const {
  for (std::size_t i = 0; i < files.size(); ++i) {
    // The date is read once per set, never mapped: its change is a change like any other.
    if (std::string_view(files::kBuiltFiles[i]) == files::kDataDate) continue;
    const File &now = files[i], &then = before.files[i];
    if (now.inode != 0 && now.inode == then.inode &&
        (now.size != then.size || !SameTime(now.modified, then.modified))) {
      return true;
    }
  }
  return false;
}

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
  // A build puts each file in place by a rename, reported before the rename returns: a request
  // that starts later finds it queued. A copy over a file writes it where it is, which the writes
  // and the close tell. Opening a set creates its lock file at most, which is not one of the
  // names looked for.
  if (!changeEvents) return;
  notify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  constexpr std::uint32_t kEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                    IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;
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

bool IndexSetSource::ShouldOpen(const SetSignature& seen,
                                std::chrono::steady_clock::time_point now) {
  // What the files were when last opened, or when they last failed to open.
  const SetSignature* basis = current_ ? &current_->signature : failed_ ? &*failed_ : nullptr;
  if (current_ && !reload_ && seen == *basis) return false;
  if (!settling_ && basis && seen.WrittenInPlaceSince(*basis)) {
    // The current set's sessions read those very files: none is handed out again, and the new
    // contents wait until the copy is over, so that a set half copied is never opened.
    current_.reset();
    failure_ = kBeingWritten;
    settling_ = seen;
    settlingSince_ = now;
    return false;
  }
  if (settling_) {
    if (!(seen == *settling_)) {
      settling_ = seen;
      settlingSince_ = now;
      return false;
    }
    if (now - settlingSince_ < kSettleTime) return false;
    settling_.reset();
    return true;
  }
  if (reload_) return true;
  return !(failed_ && seen == *failed_ && now - failedAt_ < kRetryTime);
}

IndexSetSource::Lease IndexSetSource::Acquire() {
  std::unique_lock lock(mutex_);
  // A request that starts while another opens a new set waits for it, so that it gets the new set
  // when that opens.
  opened_.wait(lock, [&] { return !opening_; });
  if (notify_ < 0 || SetFilesChanged()) look_ = true;
  // Looked at before any session opens: a replacement that lands later changes them again, so the
  // next request notices even when this one opened the new files already. Without inotify (its
  // limits reached), each request looks at the files themselves.
  if (look_ || reload_ || settling_ || failed_ || !current_) {
    look_ = false;
    const auto now = std::chrono::steady_clock::now();
    const SetSignature seen = SetSignature::Of(dir_);
    if (ShouldOpen(seen, now)) {
      reload_ = false;
      opening_ = true;
      lock.unlock();
      std::unique_ptr<Slot> slot;
      IndexSetInfo info;
      try {
        // Opening maps eight files, under the set's replace lock shared: one whole set.
        slot = std::make_unique<Slot>(dir_);
        info.date = ReadDataDate(dir_);
        info.entries = EntriesIn(dir_);
      } catch (...) {
        lock.lock();
        opening_ = false;
        opened_.notify_all();
        throw;
      }
      lock.lock();
      opening_ = false;
      opened_.notify_all();
      if (slot->session.Open()) {
        failed_.reset();
        auto next = std::make_shared<Generation>();
        next->signature = seen;
        next->info = std::move(info);
        next->info.generation = ++generations_;
        current_ = next;
        return Lease(*this, std::move(next), std::move(slot));
      }
      // The set answered until now stays, with the files its sessions hold.
      failed_ = seen;
      failedAt_ = now;
      failure_ = slot->sink.Text();
    }
  }
  if (!current_) return Lease(failure_);
  std::shared_ptr<Generation> gen = current_;
  std::unique_ptr<Slot> slot;
  if (!gen->idle.empty()) {
    slot = std::move(gen->idle.back());
    gen->idle.pop_back();
  }
  lock.unlock();
  if (!slot) slot = std::make_unique<Slot>(dir_);
  return Lease(*this, std::move(gen), std::move(slot));
}

void IndexSetSource::Reload() {
  const std::lock_guard lock(mutex_);
  reload_ = true;
}

void IndexSetSource::Return(const std::shared_ptr<Generation>& gen, std::unique_ptr<Slot> slot) {
  // A session that failed to open is not kept: the next request tries again.
  if (!slot->session.Open()) return;
  const std::lock_guard lock(mutex_);
  // A session of a replaced set closes here, with the last request that read it.
  if (gen == current_ && !reload_) gen->idle.push_back(std::move(slot));
}

IndexSetSource::Lease::Lease(IndexSetSource& source, std::shared_ptr<Generation> gen,
                             std::unique_ptr<Slot> slot)
    : source_(&source), gen_(std::move(gen)), slot_(std::move(slot)) {}

IndexSetSource::Lease::Lease(std::string problem) : problem_(std::move(problem)) {}

IndexSetSource::Lease::Lease(Lease&& o) noexcept
    : source_(o.source_),
      gen_(std::move(o.gen_)),
      slot_(std::move(o.slot_)),
      problem_(std::move(o.problem_)) {}

IndexSetSource::Lease::~Lease() {
  if (slot_) source_->Return(gen_, std::move(slot_));
}

bool IndexSetSource::Lease::Open() const { return slot_ && slot_->session.Open(); }
const std::string& IndexSetSource::Lease::Problem() const {
  return slot_ ? slot_->sink.Text() : problem_;
}
LookupSession& IndexSetSource::Lease::Session() { return slot_->session; }
const IndexSetInfo& IndexSetSource::Lease::Info() const {
  static const IndexSetInfo none;
  return gen_ ? gen_->info : none;
}

}  // namespace pomaret
