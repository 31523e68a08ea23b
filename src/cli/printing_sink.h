// The message sink of the commands that search: each message on its own line of `err`, in UTF-8.
#pragma once

#include <ostream>
#include <string>

#include "platform/codepage.h"
#include "platform/message_sink.h"

namespace pomaret {

class PrintingSink final : public MessageSink {
 public:
  explicit PrintingSink(std::ostream& err) : err_(err) {}
  void ShowMessage(const std::string& text) override { err_ << Cp932ToUtf8(text) << '\n'; }

 private:
  std::ostream& err_;
};

}  // namespace pomaret
