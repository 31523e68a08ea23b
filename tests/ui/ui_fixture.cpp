/*
 * Sets up what the window tests need and lets them inspect it. It changes the current directory
 * for a scope and answers modal dialogs from a timer. It builds an index set from the sample CSV
 * files and reads, writes and removes the INI file whose path SettingsRegistryFactory gives.
 * WriteSettings deletes the file before writing, so only the given keys remain. SettingsValues
 * reads every key back as text, so a test can write a state, open the window and compare what it
 * left.
 */
#include "ui_fixture.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "builder/builder_run.h"
#include "support/memory_registry_factory.h"
#include "support/recording_observer.h"

namespace pomaret::test {

// The old directory is taken in the initializer, before the change, so the destructor has
// somewhere to return to.
WorkingDirectory::WorkingDirectory(const std::string& dir)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

WorkingDirectory::~WorkingDirectory() { std::filesystem::current_path(previous_); }

void AnswerNextModal(std::function<void(QWidget*)> answer, int* answered) {
  // A dialog opened with exec() runs its own event loop, so this timer still fires while the
  // caller is blocked inside it; with no modal widget yet, it arms a new 10 ms timer and looks
  // again.
  QTimer::singleShot(10, [answer = std::move(answer), answered] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      // The count is raised before the answer runs, and only when a counter was passed.
      if (answered) ++*answered;
      answer(modal);
    } else {
      AnswerNextModal(answer, answered);
    }
  });
}

void BuildSampleSet(const std::string& dir, const std::string& extraOffices) {
  // Both sample files are copied first, so the extra offices are appended after the sample's own
  // lines rather than replacing them.
  for (const char* name : {"ken_all.csv", "jigyosyo.csv"}) {
    WriteFile(dir + "/" + name, ReadFile(std::string(POMARET_SAMPLE_DIR) + "/" + name));
  }
  if (!extraOffices.empty()) {
    WriteFile(dir + "/jigyosyo.csv", ReadFile(dir + "/jigyosyo.csv") + extraOffices);
  }
  // The build reports to a RecordingObserver and a MemoryRegistryFactory, not to the settings file
  // the window reads.
  RecordingObserver observer;
  MemoryRegistryFactory registry;
  IndexBuilderRun(FileSystem::Default(), registry, observer, dir).Run();
}

QString SettingsFilePath() { return QString::fromStdString(SettingsRegistryFactory().Path()); }

std::map<QString, QString> SettingsValues() {
  std::map<QString, QString> values;
  // A missing file gives an empty map; nothing is created by the check.
  if (!QFileInfo(SettingsFilePath()).isFile()) return values;
  QSettings s(SettingsFilePath(), QSettings::IniFormat);
  for (const QString& key : s.allKeys()) values[key] = s.value(key).toString();
  return values;
}

void RemoveSettings() { QFile::remove(SettingsFilePath()); }

std::map<QString, QString> FirstStartValues(const std::string& dir) {
  return {{"CurrentDir", QString::fromStdString(dir)},
          {"Saisyoka", "0"},
          {"Todoufuken", ""},
          {"Sichoson", ""},
          {"JyusyCopy", "0"},
          {"YubinBangoCopy", "0"},
          {"AllCopy", "0"},
          {"KigouCopy", "0"},
          {"KigouJyusyoCopy", "0"},
          {"NoCopy", "1"}};
}

void WriteSettings(const std::map<QString, QString>& values) {
  // The folder is made first so the file can be written, and the old file is removed so no earlier
  // key survives; QSettings writes the values when `s` is destroyed at the end of the function.
  QDir().mkpath(QFileInfo(SettingsFilePath()).absolutePath());
  RemoveSettings();
  QSettings s(SettingsFilePath(), QSettings::IniFormat);
  for (const auto& [k, v] : values) s.setValue(k, v);
}

}  // namespace pomaret::test
