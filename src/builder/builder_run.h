// One run of the index builder: reads ken_all.csv (and jigyosyo.csv when present) from the data
// directory and writes the index set there, reporting through a BuilderObserver.
//
// Unlike a run that writes in place, a run writes every file under a temporary name and puts the
// set in place only when every phase has succeeded, so a failed run leaves the previous set as it
// was. The first failure ends the run: later phases are skipped, not retried record by record.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "builder/build_check.h"
#include "builder/build_lock.h"
#include "builder/builder_observer.h"
#include "builder/csv_input.h"
#include "builder/csv_split.h"
#include "builder/index_set_files.h"
#include "builder/record_io.h"
#include "builder/work_records.h"
#include "builder/zenbun_writer.h"
#include "index/record_formats.h"
#include "platform/file_system.h"
#include "platform/registry.h"

namespace pomaret {

class BackgroundSync;

enum class BuildOutcome {
  Completed,  // the new set is in place
  Refused,    // ken_all.csv missing or without a line, or no lock file: nothing was changed
  Busy,       // another run held the directory's build lock for the whole wait: nothing changed
  Failed,     // a file could not be made, read or written: the previous set is untouched
};

class IndexBuilderRun {
 public:
  // `dataDir` empty: the process's current directory.
  IndexBuilderRun(FileSystem& fs, RegistryFactory& registry, BuilderObserver& observer,
                  std::string dataDir = {});
  ~IndexBuilderRun();

  // The press of the start button: the whole run, to its end, holding the directory's build lock
  // (LockDataDir). `heldLock`: that lock, taken by a caller that changes the input files under it
  // before the run; the run then takes no lock of its own, and leaves the finishing of what a
  // killed run left (RecoverIndexSet) to that caller, which must do it before it writes anything.
  BuildOutcome Run(const FileLock* heldLock = nullptr);
  // What the input must look like before its set replaces the folder's; FolderDataCheck() unless
  // set.
  void SetCheck(const BuildCheck& check) { check_ = check; }
  // Files the commit puts in place together with the set, in one transaction with it.
  void AlsoPlace(std::vector<PlacedFile> files) { alsoPlaced_ = std::move(files); }
  // How long the run waits for another run's build lock and for readers opening the set.
  void SetLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }
  // Reads the CSV bytes through `input` instead of the folder's CSV files alone; `input` must
  // outlive the run.
  void SetInput(CsvInput& input) { input_ = &input; }

 private:
  // What tells the two input files apart in their reading loop.
  struct CsvPass {
    const char* fileName;  // as the encoding message names it
    const std::string& openFailed;
    const std::string& readFailed;
  };

  std::string PathOf(const std::string& name) const;
  std::string TempPathOf(const std::string& name) const;
  void Fail(const std::string& message);
  void WriteCurrentDir();
  bool CreateFirstFiles();
  // Reads `file` line by line, each line checked, split into fields_ and then recorded by
  // `recordLine`; false, with the run failed, when the file could not be read or a line was
  // refused.
  template <typename RecordLine>
  bool ReadCsv(const CsvFile& file, const CsvPass& pass, RecordLine recordLine);
  void RecordTownAreaLine();
  void RecordOfficeLine();
  // Puts the municipality and prefecture records on disk, where the offices' lookups read them.
  void FlushFirstFiles();
  // The phases after the reading, on two cores; each phase below returns its failure's message.
  void MakeEntryFiles();
  std::string WriteWork() const;
  std::string MakeKobetu() const;
  std::string MakeZyusyo() const;
  std::string MakeZenbun();
  template <typename Key>
  std::string MakeOrderIndex(const char* file, const std::string& createFailed,
                             const std::string& writeFailed) const;

  // The line steps, on the current line and the run-wide values.
  void sub_ken_all_split();
  void sub_jigyosyo_split();
  void sub_kobetu_work_write();
  void sub_sithyoson_write();
  void sub_todofuken_write();
  void sub_jigyosyo_work_write();
  // Into the work records, which also go to work.uda once the reading is over.
  void AppendWork(const WorkEntry& w);
  // Sets the municipality counter to the number of the record with the office's code; leaves it
  // when there is none.
  void sub_sithyoson_rec_no_get();
  std::optional<std::uint32_t> LookUpMunicipality(std::string_view code);
  class SichosonProbe;

  FileSystem& fs_;
  RegistryFactory& registry_;
  BuilderObserver& observer_;
  CsvInput* input_ = nullptr;
  std::vector<PlacedFile> alsoPlaced_;
  BuildCheck check_ = FolderDataCheck();
  ReadTally tally_;
  std::string dir_;
  std::chrono::milliseconds lockWait_ = kBuildLockWait;
  bool failed_ = false;
  // Takes each file once it is written; the run's own, for the length of the run.
  BackgroundSync* syncer_ = nullptr;

  std::unique_ptr<TFileStream> todofuk_;
  std::unique_ptr<TFileStream> sithyoso_;
  std::unique_ptr<TFileStream> work_;
  // sithyoso.uda as phase 1 left it, read once for the offices' municipality lookups.
  std::string sithyosoBytes_;
  bool sithyosoRead_ = false;
  std::unique_ptr<RecordAppender> todofukOut_;
  std::unique_ptr<RecordAppender> sithyosoOut_;
  // The records of work.uda, which the phases after the reading (writing work.uda too) take from
  // here.
  WorkRecords workRecords_;
  // The whole text of the entries, gathered with the work records.
  ZenbunWriter zenbun_;

  // Run-wide values of the line steps.
  SplitLine fields_;  // the current line's, which arrives split
  std::string_view prefCode_;
  std::string prevPrefCode_;
  std::string prevCityCode_;
  std::uint32_t entryCounter_ = 0;
  std::uint32_t cityCounter_ = 0;
  std::uint32_t prefCounter_ = 0;
  bool officeLine_ = false;
};

}  // namespace pomaret
