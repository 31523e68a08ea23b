#include "update/update_run.h"

#include "builder/build_lock.h"
#include "builder/csv_input.h"
#include "index/file_names.h"
#include "update/download.h"
#include "update/published_input.h"
#include "update/update_texts.h"
#include "update/zip_member.h"

namespace pomaret {

namespace {

namespace t = update_text;

struct Published {
  const char* archive;  // ken_all.zip
  const char* csv;      // ken_all.csv
  std::string url;
  std::string downloaded;  // temporary names in the data folder
  std::string staged;
};

class StagedInput final : public CsvInput {
 public:
  explicit StagedInput(const StagedCsv& staged) : staged_(staged) {}
  CsvInputs Find(FileSystem& fs, const std::string& dir) override {
    return {FolderCsvFile(fs, dir, staged_.kenAll, t::kDownloadedLabel + kKenAllZip),
            FolderCsvFile(fs, dir, staged_.jigyosyo, t::kDownloadedLabel + kJigyosyoZip)};
  }

 private:
  const StagedCsv& staged_;
};

std::string DownloadFailure(const DownloadResult& r, const Published& p, int stallSeconds) {
  switch (r.error) {
    case DownloadError::NotHttp:
      return t::kNotHttp + Utf8ToCp932(p.url);
    case DownloadError::Http:
      return t::kHttpError + Utf8ToCp932(p.url) + " (HTTP " + std::to_string(r.httpStatus) + ")";
    case DownloadError::Stalled:
      return t::StalledText(stallSeconds) + Utf8ToCp932(p.url);
    case DownloadError::Write:
      return t::kWriteFailed + Utf8ToCp932(p.downloaded);
    case DownloadError::TooLarge:
      return t::kTooLarge + Utf8ToCp932(p.url);
    case DownloadError::Cancelled:
      return t::kCancelled;
    case DownloadError::Network:
    case DownloadError::None:
      break;
  }
  return t::kNetwork + Utf8ToCp932(p.url) + " (" + r.detail + ")";
}

std::string CheckFailure(ZipError error, const Published& p) {
  const std::string what = p.archive + std::string(" (") + Utf8ToCp932(p.url) + ")";
  switch (error) {
    case ZipError::NotZip:
      return t::kNotZip + what;
    case ZipError::NoMember:
      return t::kNoMember + what;
    case ZipError::TooLarge:
      return t::kTooLarge + what;
    case ZipError::NoLibrary:
      return t::kNoZipLibrary + what;
    case ZipError::CannotOpen:
    case ZipError::Damaged:
    case ZipError::None:
      break;
  }
  return t::kDamaged + what;
}

// Removes the update's temporary files however the update ends.
class TemporaryFiles {
 public:
  TemporaryFiles(FileSystem& fs, const std::string& dir, const Published* files, std::size_t n)
      : fs_(fs), dir_(dir), files_(files), n_(n) {
    Remove();  // left by an update that was killed
  }
  ~TemporaryFiles() { Remove(); }
  void Remove() {
    for (std::size_t i = 0; i < n_; ++i) {
      fs_.Remove(JoinPath(dir_, files_[i].downloaded));
      fs_.Remove(JoinPath(dir_, files_[i].staged));
    }
  }

 private:
  FileSystem& fs_;
  const std::string& dir_;
  const Published* files_;
  std::size_t n_;
};

}  // namespace

BuildOutcome BuildAndPlaceCsv(FileSystem& fs, RegistryFactory& registry, BuilderObserver& observer,
                              const std::string& dir, const StagedCsv& staged) {
  // One lock over the build and the renames, so that no other build reads the folder's CSV files
  // between the new set and the new files.
  const FileLock lock = LockDataDir(dir, observer);
  if (!lock.Held())
    return lock.status() == FileLock::Status::TimedOut ? BuildOutcome::Busy : BuildOutcome::Refused;
  IndexBuilderRun run(fs, registry, observer, dir);
  StagedInput input(staged);
  run.SetInput(input);
  const BuildOutcome outcome = run.Run(&lock);
  if (outcome != BuildOutcome::Completed) return outcome;
  for (const auto& [from, name] :
       {std::pair{staged.kenAll, files::kKenAll}, std::pair{staged.jigyosyo, files::kJigyosyo}}) {
    // The folder's own spelling is kept, so that no second copy of other case stays behind.
    std::string to = fs.FindCaseInsensitive(dir, name);
    if (to.empty()) to = name;
    // On disk before the rename, or a power cut could leave an empty file under the real name.
    if (!fs.SyncFile(JoinPath(dir, from))) {
      observer.ShowMessage(t::kReplaceFailed + Utf8ToCp932(JoinPath(dir, to)));
      return BuildOutcome::Failed;
    }
    if (!fs.Rename(JoinPath(dir, from), JoinPath(dir, to))) {
      observer.ShowMessage(t::kReplaceFailed + Utf8ToCp932(JoinPath(dir, to)));
      return BuildOutcome::Failed;
    }
  }
  fs.SyncDir(dir);
  return BuildOutcome::Completed;
}

bool RunUpdate(FileSystem& fs, RegistryFactory& registry, UpdateObserver& observer,
               const UpdateRequest& request) {
  Published files[] = {
      {kKenAllZip, files::kKenAll, request.urls.kenAll, ".ken_all.zip.download",
       ".ken_all.csv.new"},
      {kJigyosyoZip, files::kJigyosyo, request.urls.jigyosyo, ".jigyosyo.zip.download",
       ".jigyosyo.csv.new"},
  };
  const auto fail = [&](const std::string& message) {
    observer.ShowUpdateFailure(message);
    return false;
  };
  for (const Published& p : files) {
    if (!IsHttpUrl(p.url)) return fail(t::kNotHttp + Utf8ToCp932(p.url));
  }
  TemporaryFiles temporaries(fs, request.dir, files, std::size(files));

  observer.SetStatusText(t::kDownloading);
  for (const Published& p : files) {
    DownloadOptions options;
    options.stallSeconds = request.stallSeconds;
    options.progress = [&](std::int64_t received, std::int64_t total) {
      observer.SetDownloadProgress(p.archive, received, total);
      return !observer.CancelRequested();
    };
    const DownloadResult r = Download(p.url, JoinPath(request.dir, p.downloaded), options);
    if (r.error != DownloadError::None) return fail(DownloadFailure(r, p, options.stallSeconds));
  }

  observer.SetStatusText(t::kChecking);
  for (const Published& p : files) {
    ZipError error = ZipError::None;
    bool writeFailed = false;
    const bool ok = ExtractZipMember(
        JoinPath(request.dir, p.downloaded), p.csv, JoinPath(request.dir, p.staged),
        [&] { return observer.CancelRequested(); }, error, writeFailed);
    if (ok) {
      fs.Remove(JoinPath(request.dir, p.downloaded));
      continue;
    }
    if (writeFailed) return fail(t::kWriteFailed + Utf8ToCp932(JoinPath(request.dir, p.staged)));
    if (error == ZipError::None) return fail(t::kCancelled);
    return fail(CheckFailure(error, p));
  }
  if (observer.CancelRequested()) return fail(t::kCancelled);

  observer.BuildStarting();
  return BuildAndPlaceCsv(fs, registry, observer, request.dir,
                          {files[0].staged, files[1].staged}) == BuildOutcome::Completed;
}

}  // namespace pomaret
