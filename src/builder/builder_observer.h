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
};

}  // namespace pomaret
