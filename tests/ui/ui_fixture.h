// What the window tests share: a data directory with an index set, the settings file, recorded
// message boxes, and answering the modal dialogs that the window opens.
#pragma once

#include <QApplication>
#include <QSettings>
#include <QTimer>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/qt/message_box.h"
#include "support/temp_dir.h"
#include "ui/desktop_settings.h"

// Test failures print texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace pomaret::test {

// Makes `dir` the process's current directory for the life of the object.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& dir);
  ~WorkingDirectory();

 private:
  std::string previous_;
};

// Records every message box instead of showing it.
class MessageBoxRecorder {
 public:
  MessageBoxRecorder() {
    SetMessageBoxHook([this](const QString& text) { texts.push_back(text); });
  }
  ~MessageBoxRecorder() { SetMessageBoxHook(nullptr); }
  QStringList texts;
};

// Runs `answer` on the next modal dialog as soon as it is shown. Counts the dialogs answered.
void AnswerNextModal(std::function<void(QWidget*)> answer, int* answered = nullptr);

// Builds the index set of the shipped sample in `dir`, with `extraOffices` (lines of
// jigyosyo.csv in code page 932) after the sample's offices.
void BuildSampleSet(const std::string& dir, const std::string& extraOffices = {});

QString SettingsFilePath();
// All values of the settings file, or empty when it does not exist.
std::map<QString, QString> SettingsValues();
void RemoveSettings();
// Replaces the settings file with `values`.
void WriteSettings(const std::map<QString, QString>& values);
// The values a first start writes for data in `dir`, less the window's size and place.
std::map<QString, QString> FirstStartValues(const std::string& dir);

}  // namespace pomaret::test
