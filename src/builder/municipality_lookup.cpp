// The municipality number of an office: a bisection over sithyoso.uda by relative seeks, over the
// bytes phase 1 wrote. Its messages and its "no result" cases are part of what the user
// sees, so it follows the bisection step for step rather than searching another way.
#include <cstdint>
#include <cstring>

#include "builder/builder_run.h"
#include "builder/builder_texts.h"

namespace pomaret {

namespace {
constexpr std::int64_t kLen = static_cast<std::int64_t>(kRecLen<Sichoson_Rec>);
}

// The probes move through the file's bytes as the seeks and reads of a stream would: a target
// before the start fails the seek, a record not wholly within the file fails the read.
class IndexBuilderRun::SichosonProbe {
 public:
  explicit SichosonProbe(const std::string& bytes) : bytes_(bytes) {}
  bool Seek(std::int64_t target) {
    if (target < 0) return false;
    at_ = target;
    return true;
  }
  std::int64_t at() const { return at_; }
  std::int64_t size() const { return static_cast<std::int64_t>(bytes_.size()); }
  // Reads the record here, staying at its start.
  bool Read(Sichoson_Rec& rec) const {
    if (at_ + kLen > size()) return false;
    std::memcpy(&rec, bytes_.data() + at_, sizeof rec);
    return true;
  }

 private:
  const std::string& bytes_;
  std::int64_t at_ = 0;
};

std::optional<std::uint32_t> IndexBuilderRun::LookUpMunicipality(std::string_view code) {
  Sichoson_Rec rec;
  auto compare = [&] { return CompareBytes(rec.SichosonCode.View(), code); };
  // A code outside the file is the data's problem: the office keeps the number before it and the
  // run goes on. A read that fails is the disk's: the run cannot be trusted and fails.
  auto noCode = [&](const std::string& message) {
    observer_.ShowMessage(message);
    observer_.RequestClose();
    return std::nullopt;
  };
  auto readFailed = [&](const std::string& message) {
    Fail(message);
    return std::nullopt;
  };

  // Phase 1 is over, so the file no longer changes: a copy in memory spares a system call per
  // probe, and the probes themselves stay as they were.
  if (!sithyosoRead_) {
    if (!ReadWholeStream(*sithyoso_, sithyosoBytes_)) return readFailed(builder_text::kLookupRead1);
    sithyosoRead_ = true;
  }
  SichosonProbe probe(sithyosoBytes_);
  if (!probe.Seek(0) || !probe.Read(rec)) return readFailed(builder_text::kLookupRead1);
  const int first = compare();
  if (first > 0) return noCode(builder_text::kLookupBelow);
  if (first == 0) return rec.RecNo.Get();
  std::int64_t a = rec.RecNo.Get();

  if (!probe.Seek(probe.size() - kLen) || !probe.Read(rec)) {
    return readFailed(builder_text::kLookupRead3);
  }
  const int last = compare();
  if (last < 0) return noCode(builder_text::kLookupAbove);
  if (last == 0) return rec.RecNo.Get();
  std::int64_t b = rec.RecNo.Get();

  std::int64_t step = -((b - a + 1) / 2);
  // The file was written by this run with RecNo equal to position, so the bracket halves each
  // time; the bound only guards against a file changed under the run.
  for (int probes = 0; step != 0 && probes < 64; ++probes) {
    if (!probe.Seek(probe.at() + step * kLen) || !probe.Read(rec)) {
      return readFailed(builder_text::kLookupRead3);
    }
    const std::int64_t p = rec.RecNo.Get();
    const int c = compare();
    if (c == 0) return rec.RecNo.Get();
    if (c > 0) {
      b = p;
      step = -((b - a + 1) / 2);
    } else {
      a = p;
      step = (b - a) / 2;
    }
  }
  return std::nullopt;
}

void IndexBuilderRun::sub_sithyoson_rec_no_get() {
  const auto found = LookUpMunicipality(fields_.code);
  tally_.CountOffice(found.has_value());
  if (found) cityCounter_ = *found;
}

}  // namespace pomaret
