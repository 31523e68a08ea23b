// The run: its phases in order, and the decision to put the new set in place.
#include "builder/builder_run.h"

#include <algorithm>

#include "builder/background_sync.h"
#include "builder/builder_texts.h"
#include "builder/csv_line_feed.h"
#include "builder/index_set_files.h"
#include "builder/input_encoding.h"
#include "index/data_date.h"
#include "index/file_names.h"
#include "index/published_files.h"
#include "settings/settings_values.h"

namespace pomaret {

IndexBuilderRun::IndexBuilderRun(FileSystem& fs, RegistryFactory& registry,
                                 BuilderObserver& observer, std::string dataDir)
    : fs_(fs), registry_(registry), observer_(observer), dir_(std::move(dataDir)) {}

IndexBuilderRun::~IndexBuilderRun() = default;

std::string IndexBuilderRun::PathOf(const std::string& name) const { return JoinPath(dir_, name); }

std::string IndexBuilderRun::TempPathOf(const std::string& name) const {
  return JoinPath(dir_, TemporaryName(name));
}

namespace {

bool WriteTextFile(FileSystem& fs, const std::string& path, const std::string& text) {
  std::unique_ptr<TFileStream> out = fs.Create(path);
  // Creating the file is all an empty text needs; it is left empty.
  return out && (text.empty() || out->WriteExact(text.data(), text.size()));
}

}  // namespace

void IndexBuilderRun::Fail(const std::string& message) {
  // Only the first failure is reported: after it nothing of this run will be kept, and a failing
  // disk would otherwise raise one message per record.
  if (failed_) return;
  failed_ = true;
  observer_.ShowMessage(message);
  observer_.RequestClose();
}

void IndexBuilderRun::WriteCurrentDir() {
  std::unique_ptr<TRegistry> reg = registry_.NewRegistry();
  reg->Root = RootKey::CurrentUser;
  // A registry failure is only shown: it does not set failed_, and the run goes on.
  if (!reg->OpenKey(kSettingsKey, false) || !reg->WriteString(setting::kCurrentDir, dir_)) {
    observer_.ShowMessage(builder_text::kRegistryFailed);
  }
  reg->CloseKey();
}

bool IndexBuilderRun::CreateFirstFiles() {
  todofuk_ = fs_.Create(TempPathOf(files::kTodoufuken));
  if (!todofuk_) return Fail(builder_text::kCreateTodoufuken), false;
  sithyoso_ = fs_.Create(TempPathOf(files::kSichoson));
  if (!sithyoso_) return Fail(builder_text::kCreateSichoson), false;
  // This file takes its real name, not a temporary one, and only a committed run removes it.
  work_ = fs_.Create(PathOf(files::kWork));
  if (!work_) return Fail(builder_text::kCreateWork), false;
  todofukOut_ = std::make_unique<RecordAppender>(*todofuk_, kRecLen<Todoufuken_Rec>);
  sithyosoOut_ = std::make_unique<RecordAppender>(*sithyoso_, kRecLen<Sichoson_Rec>);
  return true;
}

void IndexBuilderRun::FlushFirstFiles() {
  // The office lookups read sithyoso.uda back from disk, so its buffered records must be written
  // out before jigyosyo.csv is read.
  if (!todofukOut_->Flush()) return Fail(builder_text::kWriteTodoufuken);
  if (!sithyosoOut_->Flush()) return Fail(builder_text::kWriteSichoson);
  todofuk_->StartWriteback();
  sithyoso_->StartWriteback();
}

template <typename RecordLine>
bool IndexBuilderRun::ReadCsv(const CsvFile& file, const CsvPass& pass, RecordLine recordLine) {
  std::unique_ptr<TFileStream> in = file.open();
  // A reason the input gives itself wins over the phase's general message.
  if (!in) return Fail(file.whyNotOpened ? file.whyNotOpened() : pass.openFailed), false;
  CsvLineFeed feed(std::move(in));
  std::uint64_t lineCount = 0, emptyCount = 0;
  const auto refuse = [&](const std::string& message) {
    Fail(message);
    observer_.SetStatusText(builder_text::kNotUpdated);
    return false;
  };
  for (;;) {
    const std::vector<CsvLineFeed::Line>& lines = feed.Next();
    if (lines.empty()) break;
    if (observer_.StopRequested()) return Fail(builder_text::kStopped), false;
    for (const CsvLineFeed::Line& line : lines) {
      // Before the line's record is kept, so that no input makes the work file grow past them.
      if (++lineCount > kMaxInputLines) {
        return refuse(builder_text::TooManyLines(pass.fileName, kMaxInputLines));
      }
      // The counter moves only on an empty line, because of the short-circuit.
      if (line.text.empty() && ++emptyCount > kMaxEmptyLines) {
        return refuse(builder_text::TooManyEmptyLines(pass.fileName, kMaxEmptyLines));
      }
      fields_ = line.fields;
      recordLine();
      // A line step that failed, such as a write, ends the reading at that line.
      if (failed_) return false;
    }
  }
  // The feed returns an empty batch at its end for any reason; end() tells a whole file from a
  // failed read or a wrong encoding.
  switch (feed.end()) {
    case CsvLineFeed::End::Whole:
      return true;
    case CsvLineFeed::End::ReadFailed:
      return Fail(file.readFailed.empty() ? pass.readFailed : file.readFailed), false;
    case CsvLineFeed::End::NotCp932:
      // A damaged archive member shows as a wrong character before its checksum is reached.
      if (file.readsWhole && !file.readsWhole()) return refuse(file.readFailed);
      return refuse(EncodingMessage(feed.encoding(), pass.fileName, feed.badLine()));
  }
  return false;
}

void IndexBuilderRun::RecordTownAreaLine() {
  sub_ken_all_split();
  tally_.CountTownArea(fields_);
  ++entryCounter_;
  // A line opens a new municipality or prefecture when its code differs from the last one
  // recorded, so 01101 after 01102 counts as new even if 01101 came earlier.
  const bool newCity = fields_.code != prevCityCode_;
  const bool newPref = prefCode_ != prevPrefCode_;
  if (newCity) ++cityCounter_;
  if (newPref) ++prefCounter_;
  sub_kobetu_work_write();
  if (newCity) sub_sithyoson_write();
  if (newPref) sub_todofuken_write();
  // Unchanged codes are equal already.
  if (newPref) prevPrefCode_ = prefCode_;
  if (newCity) prevCityCode_ = fields_.code;
}

void IndexBuilderRun::RecordOfficeLine() {
  sub_jigyosyo_split();
  ++entryCounter_;
  sub_jigyosyo_work_write();
}

BuildOutcome IndexBuilderRun::Run(const FileLock* heldLock) {
  observer_.ShowMessage(builder_text::kStart);
  if (dir_.empty()) dir_ = fs_.CurrentDirectory();
  // These are reset so that a second Run on the same object starts from a clean state.
  failed_ = false;
  tally_ = {};
  zenbun_ = {};
  WriteCurrentDir();

  // Held to the end of the run, so that the inputs are read and the set replaced by one run only.
  const bool callerLocked = heldLock && heldLock->Held();
  FileLock ownLock;
  if (!callerLocked) {
    ownLock = LockDataDir(dir_, observer_, lockWait_);
    // Busy and Refused both mean nothing changed; they differ only in whether another run held the
    // lock.
    if (ownLock.status() == FileLock::Status::TimedOut) return BuildOutcome::Busy;
    if (!ownLock.Held()) return BuildOutcome::Refused;
  }

  FolderCsvInput folder;
  const CsvInputs input = (input_ ? *input_ : folder).Find(fs_, dir_);
  if (!input.kenAll) {
    observer_.ShowMessage(builder_text::kNoKenAll);
    observer_.SetStatusText(builder_text::kNotUpdated);
    return BuildOutcome::Refused;
  }
  // Only a run that took its own lock finishes what a killed run left; a caller holding the lock
  // has done so already.
  if (!callerLocked && !RecoverIndexSet(fs_, dir_, lockWait_)) {
    Fail(builder_text::kCommitFailed);
    return BuildOutcome::Failed;
  }
  // The data's date is the date of the newer input.
  std::optional<DataDate> dataDate = input.kenAll.date ? input.kenAll.date() : std::nullopt;

  // The syncer lives to the end of Run, so its destructor waits for the last queued sync.
  BackgroundSync syncer;
  syncer_ = &syncer;
  const bool created = CreateFirstFiles();
  // A creation failure has set failed_, so every phase below is skipped down to the discard.
  observer_.SetStartEnabled(false);
  if (created) {
    observer_.SetStatusText(builder_text::WithInput(builder_text::kPhaseKenAll, input.kenAll));
    // These sentinels match no prefecture code from 01 to 47, so the first line opens a prefecture
    // and a municipality, and both counters start at 1.
    prevPrefCode_ = "00";
    prevCityCode_ = "00000";
    prefCounter_ = cityCounter_ = entryCounter_ = 0;
    const CsvPass kenAll{kKenAllFile.csv, builder_text::kOpenKenAll, builder_text::kReadKenAll};
    // A file that reads whole without a line is Refused, not Failed. This return skips the shared
    // cleanup below, so the files are closed and the temporaries discarded here.
    if (ReadCsv(input.kenAll, kenAll, [this] { RecordTownAreaLine(); }) && entryCounter_ == 0) {
      todofukOut_.reset();
      sithyosoOut_.reset();
      todofuk_.reset();
      sithyoso_.reset();
      work_.reset();
      DiscardIndexSet(fs_, dir_);
      observer_.ShowMessage(builder_text::kEmptyKenAll);
      observer_.SetStatusText(builder_text::kNotUpdated);
      observer_.SetStartEnabled(true);
      return BuildOutcome::Refused;
    }
  }

  // This also runs when jigyosyo.csv is missing, since the records still need writing out before
  // the commit.
  if (!failed_) FlushFirstFiles();
  bool offices = false;
  if (!failed_) {
    if (input.jigyosyo) {
      offices = true;
      // An empty optional compares below any date, so either file's date wins over none, and the
      // later of two is kept.
      if (input.jigyosyo.date) dataDate = std::max(dataDate, input.jigyosyo.date());
      observer_.SetStatusText(
          builder_text::WithInput(builder_text::kPhaseJigyosyo, input.jigyosyo));
      const CsvPass jigyosyo{kJigyosyoFile.csv, builder_text::kOpenJigyosyo,
                             builder_text::kReadJigyosyo};
      ReadCsv(input.jigyosyo, jigyosyo, [this] { RecordOfficeLine(); });
    } else {
      observer_.ShowMessage(builder_text::kNoJigyosyo);
      observer_.SetStatusText(builder_text::kDoneKenAllOnly);
    }
  }

  if (!failed_) {
    // Judged once the reading is over, on the counts of both files.
    const std::string implausible = tally_.Failure(check_);
    if (!implausible.empty()) {
      Fail(implausible);
      observer_.SetStatusText(builder_text::kNotUpdated);
    }
  }

  // The offices' lookups are over.
  std::string().swap(sithyosoBytes_);
  sithyosoRead_ = false;
  if (!failed_ && observer_.StopRequested()) Fail(builder_text::kStopped);
  if (!failed_) {
    todofukOut_.reset();
    sithyosoOut_.reset();
    // The appenders go first, as they write to these streams; the syncer then syncs both while
    // MakeEntryFiles works.
    syncer.Add(std::move(todofuk_));
    syncer.Add(std::move(sithyoso_));
    MakeEntryFiles();
  }
  syncer_ = nullptr;
  // Released whatever the outcome, so that no handle of this run holds a temporary open at the
  // commit or the discard.
  work_.reset();
  todofukOut_.reset();
  sithyosoOut_.reset();
  todofuk_.reset();
  sithyoso_.reset();
  workRecords_ = {};
  zenbun_ = {};

  if (!failed_ && !WriteTextFile(fs_, TempPathOf(files::kDataDate), DataDateFileText(dataDate))) {
    Fail(builder_text::kWriteDataDate);
  }
  // Called even after a failure, so the worker is idle before the discard; a failed sync alone is
  // enough to fail the run.
  if (!syncer.Finish() && !failed_) Fail(builder_text::kCommitFailed);
  // A last chance to stop before the commit, which once begun is finished.
  if (!failed_ && observer_.StopRequested()) Fail(builder_text::kStopped);
  if (failed_) {
    DiscardIndexSet(fs_, dir_);
    return BuildOutcome::Failed;
  }
  if (!CommitIndexSet(fs_, dir_, lockWait_, alsoPlaced_)) {
    // Before the renames the temporaries are gone; after them the marker stays for the next run.
    Fail(builder_text::kCommitFailed);
    return BuildOutcome::Failed;
  }
  observer_.ShowMessage(offices ? builder_text::kDoneBoth : builder_text::kDoneKenAllOnly);
  // Only after a successful commit; on every failure the work file stays in place.
  fs_.Remove(PathOf(files::kWork));
  observer_.RequestClose();
  return BuildOutcome::Completed;
}

}  // namespace pomaret
