#include "serve/index_set_source.h"

#include <sys/stat.h>

#include <array>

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

SetSignature SignatureOf(const std::string& dir) {
  SetSignature sig;
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) sig.folderChange = st.st_ctim;
  for (std::size_t i = 0; i < std::size(files::kBuiltFiles); ++i) {
    if (::stat((dir + "/" + files::kBuiltFiles[i]).c_str(), &st) == 0) sig.inodes[i] = st.st_ino;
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

IndexSetSource::IndexSetSource(std::string dir) : dir_(std::move(dir)) {}
IndexSetSource::~IndexSetSource() = default;

IndexSetSource::Lease IndexSetSource::Acquire() {
  // Looked at before any session opens: a replacement that lands later changes it again, so the
  // next request notices even when this one opened the new files already.
  const SetSignature seen = SignatureOf(dir_);
  std::shared_ptr<Generation> gen;
  std::unique_ptr<Slot> slot;
  {
    const std::lock_guard lock(mutex_);
    if (!current_ || reload_ || !(current_->signature == seen)) {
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
