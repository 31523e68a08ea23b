// What a builder run shows: the update dialog implements it, the command line prints it.
#pragma once

#include <string>

#include "platform/message_sink.h"

namespace pomaret {

class BuilderObserver : public MessageSink {
 public:
  // The status label; the dialog repaints at once so the text stays visible for the whole phase.
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void SetStartEnabled(bool enabled) = 0;
  // Asks the dialog to close once the run has returned.
  virtual void RequestClose() = 0;
  // Polled between the input's batches of lines and between phases, up to the commit: true ends
  // the run with the folder as it was. Once the commit has begun it is finished all the same.
  virtual bool StopRequested() { return false; }
};

// Shows nothing: for runs whose outcome alone counts.
class SilentBuilderObserver final : public BuilderObserver {
 public:
  void ShowMessage(const std::string&) override {}
  void SetStatusText(const std::string&) override {}
  void SetStartEnabled(bool) override {}
  void RequestClose() override {}
};

}  // namespace pomaret
