/*
 * Filters the recorded events by kind while keeping their order, so a test can compare the
 * messages or the statuses alone. A close counts as requested if any close event was recorded.
 */
#include "support/recording_observer.h"

namespace pomaret::test {

namespace {
std::vector<std::string> TextsOf(const std::vector<RecordingObserver::Event>& events,
                                 RecordingObserver::Kind kind) {
  std::vector<std::string> out;
  for (const auto& e : events) {
    if (e.kind == kind) out.push_back(e.text);
  }
  return out;
}
}  // namespace

std::vector<std::string> RecordingObserver::Messages() const {
  return TextsOf(events, Kind::Message);
}
std::vector<std::string> RecordingObserver::Statuses() const {
  return TextsOf(events, Kind::Status);
}
bool RecordingObserver::CloseRequested() const { return !TextsOf(events, Kind::Close).empty(); }

}  // namespace pomaret::test
