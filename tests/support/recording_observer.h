// Records what a builder run shows, in order, for tests to compare with the text constants.
#pragma once

#include <string>
#include <vector>

#include "builder/builder_observer.h"

namespace pomaret::test {

class RecordingObserver : public BuilderObserver {
 public:
  enum class Kind { Message, Status, Enabled, Close };
  struct Event {
    Kind kind;
    std::string text;
    bool operator==(const Event&) const = default;
  };

  void ShowMessage(const std::string& text) override { events.push_back({Kind::Message, text}); }
  void SetStatusText(const std::string& text) override { events.push_back({Kind::Status, text}); }
  void SetStartEnabled(bool enabled) override {
    events.push_back({Kind::Enabled, enabled ? "on" : "off"});
  }
  void RequestClose() override { events.push_back({Kind::Close, {}}); }

  std::vector<std::string> Messages() const;
  std::vector<std::string> Statuses() const;
  bool CloseRequested() const;

  std::vector<Event> events;
};

}  // namespace pomaret::test
