// The build a start offers in a folder without a single index file: its phases shown in a small
// window, its failure in one box, and no box when it succeeds.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "builder/builder_observer.h"
#include "platform/file_system.h"
#include "platform/registry.h"

class QLabel;

namespace pomaret {

// True when none of the eight index files is in `dir`.
bool NoIndexFileIn(FileSystem& fs, const std::string& dir);

class FirstBuildProgress final : public QDialog, public BuilderObserver {
  Q_OBJECT
 public:
  explicit FirstBuildProgress(QWidget* parent);

  // Builds the set in `dir` from whatever input the folder or the program has; true when it is
  // in place.
  bool Build(RegistryFactory& registry, FileSystem& fs, const std::string& dir);

  void ShowMessage(const std::string& text) override { messages_.push_back(text); }
  void SetStatusText(const std::string& text) override;
  void SetStartEnabled(bool) override {}
  void RequestClose() override {}

 private:
  QLabel* label_;
  std::vector<std::string> messages_;
};

}  // namespace pomaret
