// A message sink that keeps every message shown, in order, for tests to compare with the text
// constants.
#pragma once

#include <string>
#include <vector>

#include "platform/message_sink.h"

namespace pomaret::test {

class RecordingSink : public MessageSink {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

}  // namespace pomaret::test
