/*
 * Runs an update of the data folder from start to finish. It checks both addresses, takes the
 * folder's build lock and finishes any interrupted commit. It then downloads the two archives and
 * unpacks each one's CSV member under a staged name. Last, it builds the index set from the staged
 * files and renames them over the folder's CSV files in the build's commit. Every failure before
 * the build becomes one CP932 message through ShowUpdateFailure. StagedInput points the builder at
 * the staged files instead of the folder's own, and TemporaryFiles clears the update's temporaries
 * on every way out while the lock is still held.
 */
#include "update/update_run.h"

#include "builder/build_lock.h"
#include "builder/csv_input.h"
#include "builder/index_set_files.h"
#include "index/file_names.h"
#include "index/published_files.h"
#include "update/download.h"
#include "update/published_input.h"
#include "update/update_texts.h"
#include "update/zip_member.h"

namespace pomaret {

namespace {

namespace t = update_text;

// Pairs a published file's fixed names (archive, member, download and staged names) with the
// address it is fetched from.
struct Published {
  const PublishedFile& file;
  std::string url;
};

// Hands the builder the two staged files in place of the folder's CSV files, each labelled with
// kDownloadedLabel followed by its archive name; `staged_` must outlive the run that uses this
// input.
class StagedInput final : public CsvInput {
 public:
  explicit StagedInput(const StagedCsv& staged) : staged_(staged) {}
  CsvInputs Find(FileSystem& fs, const std::string& dir) override {
    return {FolderCsvFile(fs, dir, staged_.kenAll, t::kDownloadedLabel + kKenAllFile.archive),
            FolderCsvFile(fs, dir, staged_.jigyosyo, t::kDownloadedLabel + kJigyosyoFile.archive)};
  }

 private:
  const StagedCsv& staged_;
};

// Turns a failed download into its message: the text for the error, then the address converted to
// CP932 to match the texts. The limits named by the TooSlow, TooLong and Stalled texts come from
// the options the download ran with. Network errors, and None if it reaches here, fall through to
// the generic text with the library's detail in parentheses.
std::string DownloadFailure(const DownloadResult& r, const Published& p,
                            const DownloadOptions& options) {
  switch (r.error) {
    case DownloadError::NotHttp:
      // A redirect to another scheme names the refused address and the one that redirected there,
      // falling back to the requested address when the redirector is unknown.
      if (!r.refusedUrl.empty()) {
        return t::kRedirectNotHttp + Utf8ToCp932(r.refusedUrl) + t::kRedirectedBy +
               Utf8ToCp932(r.redirectedBy.empty() ? p.url : r.redirectedBy);
      }
      return t::kNotHttp + Utf8ToCp932(p.url);
    case DownloadError::TooSlow:
      return t::TooSlowText(options.pace.minBytesPerSecond, options.pace.rateWindowSeconds) +
             Utf8ToCp932(p.url);
    case DownloadError::TooLong:
      return t::TooLongText(options.pace.totalSeconds) + Utf8ToCp932(p.url);
    case DownloadError::Http:
      return t::kHttpError + Utf8ToCp932(p.url) + " (HTTP " + std::to_string(r.httpStatus) + ")";
    case DownloadError::Stalled:
      return t::StalledText(options.stallSeconds) + Utf8ToCp932(p.url);
    case DownloadError::Write:
      // A write failure names the local download path, not the address.
      return t::kWriteFailed + Utf8ToCp932(p.file.download);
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

// Removes the update's temporary files however the update ends, unless a commit marker names
// them: the next run then finishes that commit with them. Lives inside the build lock's lifetime.
class TemporaryFiles {
 public:
  TemporaryFiles(FileSystem& fs, const std::string& dir) : fs_(fs), dir_(dir) {}
  ~TemporaryFiles() {
    if (!fs_.Exists(JoinPath(dir_, files::kCommitMarker))) RemoveUpdateTemporaries(fs_, dir_);
  }

 private:
  FileSystem& fs_;
  // Refers to the caller's string, which must outlive this object; RunUpdate passes request.dir.
  const std::string& dir_;
};

}  // namespace

// Sets up one builder run that reads the staged files and also places each staged file over the
// folder's CSV file as part of its commit. The run is given the caller's lock rather than taking
// the folder's lock again.
BuildOutcome BuildAndPlaceCsv(FileSystem& fs, RegistryFactory& registry, BuilderObserver& observer,
                              const std::string& dir, const StagedCsv& staged, const FileLock& lock,
                              const BuildCheck& check) {
  IndexBuilderRun run(fs, registry, observer, dir);
  run.SetCheck(check);
  // A local passed by reference, so it has to live until Run below returns, which it does.
  StagedInput input(staged);
  run.SetInput(input);
  std::vector<PlacedFile> csv;
  for (const auto& [from, name] :
       {std::pair{staged.kenAll, kKenAllFile.csv}, std::pair{staged.jigyosyo, kJigyosyoFile.csv}}) {
    // The folder's own spelling is kept, so that no second copy of other case stays behind.
    std::string to = fs.FindCaseInsensitive(dir, name);
    // Example: a folder holding KEN_ALL.CSV keeps that spelling; a folder with no such name in any
    // case gets kKenAllFile.csv as it stands.
    if (to.empty()) to = name;
    csv.push_back({from, to});
  }
  run.AlsoPlace(std::move(csv));
  return run.Run(&lock);
}

bool RunUpdate(FileSystem& fs, RegistryFactory& registry, UpdateObserver& observer,
               const UpdateRequest& request) {
  // In this order, the ken_all archive is fetched and checked before the jigyosyo one.
  const Published files[] = {{kKenAllFile, request.urls.kenAll},
                             {kJigyosyoFile, request.urls.jigyosyo}};
  // Shows the message and returns false, so each failure below is reported exactly once.
  const auto fail = [&](const std::string& message) {
    observer.ShowUpdateFailure(message);
    return false;
  };
  for (const Published& p : files) {
    // Both addresses are checked before the lock is taken, so a bad setting fails without waiting
    // for or touching the folder.
    if (!IsHttpUrl(p.url)) return fail(t::kNotHttp + Utf8ToCp932(p.url));
  }
  // Before any file of the folder is touched, and to the end: two updates, or an update and a
  // build, never share a temporary, and no build reads CSV files that are being replaced.
  const FileLock lock = LockDataDir(request.dir, observer, request.lockWait);
  if (!lock.Held()) return false;  // the status text says why
  // A commit an earlier run left half done is dealt with first, so this update stages nothing
  // beside it.
  if (!RecoverIndexSet(fs, request.dir, request.lockWait))
    return fail(t::kReplaceFailed + Utf8ToCp932(request.dir));
  // Declared after `lock`, so it is destroyed first and the temporaries are removed while the
  // folder is still locked.
  TemporaryFiles temporaries(fs, request.dir);

  observer.SetStatusText(t::kDownloading);
  for (const Published& p : files) {
    DownloadOptions options;
    options.stallSeconds = request.stallSeconds;
    options.pace = request.pace;
    // Reports each archive's progress by its file name and returns false once a cancel is asked
    // for, to stop the transfer.
    options.progress = [&](std::int64_t received, std::int64_t total) {
      observer.SetDownloadProgress(p.file.archive, received, total);
      return !observer.CancelRequested();
    };
    // The first failed download ends the update before the second archive is fetched.
    const DownloadResult r = Download(p.url, JoinPath(request.dir, p.file.download), options);
    if (r.error != DownloadError::None) return fail(DownloadFailure(r, p, options));
  }

  observer.SetStatusText(t::kChecking);
  for (const Published& p : files) {
    ZipError error = ZipError::None;
    bool writeFailed = false;
    // Unpacks the member under its staged name, asking for cancellation between blocks.
    const bool ok = ExtractZipMember(
        JoinPath(request.dir, p.file.download), p.file.csv, JoinPath(request.dir, p.file.staged),
        [&] { return observer.CancelRequested(); }, error, writeFailed);
    if (ok) {
      // The zip is not needed once its member is staged.
      fs.Remove(JoinPath(request.dir, p.file.download));
      continue;
    }
    if (writeFailed) {
      return fail(t::kWriteFailed + Utf8ToCp932(JoinPath(request.dir, p.file.staged)));
    }
    // ExtractZipMember leaves `error` None and `writeFailed` false only when it stopped for a
    // cancel, so that case is told by elimination.
    if (error == ZipError::None) return fail(t::kCancelled);
    return fail(t::ArchiveFailure(error, JoinPath(request.dir, p.file.download),
                                  p.file.archive + std::string(" (") + Utf8ToCp932(p.url) + ")"));
  }
  // The build no longer asks CancelRequested, so this is the last point where a cancel leaves the
  // folder unchanged.
  if (observer.CancelRequested()) return fail(t::kCancelled);

  observer.BuildStarting();
  // Only Completed counts as success. The build reports its own failures, so no update message is
  // shown for them.
  return BuildAndPlaceCsv(fs, registry, observer, request.dir,
                          {kKenAllFile.staged, kJigyosyoFile.staged}, lock,
                          request.check) == BuildOutcome::Completed;
}

}  // namespace pomaret
