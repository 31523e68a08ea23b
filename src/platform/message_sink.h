// Where ShowMessage goes: a modal box in the window, stderr on the command line, a recorder in
// tests. Texts are code page 932.
#pragma once

#include <string>

namespace pomaret {

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // Returns once the user has dismissed the message.
  virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace pomaret
