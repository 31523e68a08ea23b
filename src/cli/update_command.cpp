// pomaret-cli update: fetches the published archives, builds the index set from them and puts
// their CSV files in the data directory; the user's settings file only names mirrors.
#include <unistd.h>

#include <filesystem>
#include <ostream>

#include "cli/cli.h"
#include "cli/interrupt_guard.h"
#include "platform/codepage.h"
#include "settings/scratch_settings.h"
#include "update/update_run.h"

namespace pomaret {

namespace {

constexpr const char* kUpdateUsage =
    "usage: pomaret-cli update [--dir DIR] [--ken-all-url URL] [--jigyosyo-url URL] [--force]\n"
    "                          [--min-rate BYTES_PER_SECOND] [--time-limit SECONDS]\n";

// A whole number from 0 up, as an option's value; false for anything else.
bool ParseCount(const std::string& text, int& value) {
  // Nine digits at most keep std::stoi within int range (999999999), so the call below cannot
  // throw. An empty value, a sign or any other character fails, e.g. "-5" or "1e3".
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = std::stoi(text);
  return true;
}

// Interruptions stop the update cleanly at any phase before its commit: the download, the check
// and the build end with one message and the folder as it was.
class PrintingUpdateObserver final : public UpdateObserver {
 public:
  PrintingUpdateObserver(std::ostream& err, bool terminal, InterruptGuard& guard)
      : err_(err), terminal_(terminal), guard_(guard) {}
  ~PrintingUpdateObserver() override { EndProgressLine(); }

  void ShowMessage(const std::string& text) override { Line(text); }
  void SetStatusText(const std::string& text) override { Line(text); }
  void SetStartEnabled(bool) override {}
  void RequestClose() override {}
  void ShowUpdateFailure(const std::string& text) override { Line(text); }
  // One interruption answers both questions, whichever phase asks.
  bool CancelRequested() override { return guard_.Interrupted(); }
  bool StopRequested() override { return guard_.Interrupted(); }

  // Progress is drawn only on a terminal. The same line is rewritten after '\r' and its old tail
  // is erased with ESC [K. For example, 512 of 2048 bytes shows "name: 512 / 2048 bytes (25%)",
  // and an unknown total shows only "512 bytes".
  void SetDownloadProgress(const std::string& archive, std::int64_t received,
                           std::int64_t total) override {
    if (!terminal_) return;
    const int percent = total > 0 ? static_cast<int>(received * 100 / total) : -1;
    // A report that repeats the last archive and byte count draws nothing; a new archive first
    // ends the previous one's line.
    if (archive == archive_ && received == received_) return;
    if (archive != archive_) EndProgressLine();
    archive_ = archive;
    received_ = received;
    err_ << '\r' << archive << ": " << received;
    if (total > 0)
      err_ << " / " << total << " bytes (" << percent << "%)";
    else
      err_ << " bytes";
    err_ << "\x1b[K" << std::flush;
    open_ = true;
  }

 private:
  // Ends an unfinished progress line, so that a message or the next archive starts on a line of
  // its own; the destructor calls it too, so the shell prompt does not land on that line.
  void EndProgressLine() {
    if (open_) err_ << '\n';
    open_ = false;
  }
  void Line(const std::string& text) {
    EndProgressLine();
    err_ << Cp932ToUtf8(text) << '\n';
  }

  std::ostream& err_;
  bool terminal_;
  InterruptGuard& guard_;
  std::string archive_;
  // Starts at -1 so that even a first report of 0 bytes is drawn.
  std::int64_t received_ = -1;
  bool open_ = false;
};

}  // namespace

int RunUpdateCommand(const std::vector<std::string>& args, std::ostream&, std::ostream& err,
                     const CliHost& host) {
  std::string dir = ".";
  // The settings file is read first, so the URL options below override it.
  UpdateUrls urls = ReadUpdateUrlsFromSettingsFile();
  DownloadPace pace;
  bool force = false;
  // Options may come in any order, and a later repeat wins. A value option whose value is missing,
  // or is not a count for the two number options, falls to the error branch: "--min-rate x"
  // reports "--min-rate" as unexpected and exits with 2.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--force") {
      force = true;
    } else if (args[i] == "--min-rate" && hasValue &&
               ParseCount(args[i + 1], pace.minBytesPerSecond)) {
      ++i;
    } else if (args[i] == "--time-limit" && hasValue &&
               ParseCount(args[i + 1], pace.totalSeconds)) {
      ++i;
    } else if (args[i] == "--dir" && hasValue) {
      dir = args[++i];
    } else if (args[i] == "--ken-all-url" && hasValue) {
      urls.kenAll = args[++i];
    } else if (args[i] == "--jigyosyo-url" && hasValue) {
      urls.jigyosyo = args[++i];
    } else {
      err << "pomaret-cli update: unexpected argument " << QuotedArgument(args[i]) << '\n'
          << kUpdateUsage;
      return 2;
    }
  }
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
  // is_directory also reports failure through `ec`; either failure, or a path that is not a
  // directory, exits with 1.
  if (ec || !std::filesystem::is_directory(absolute, ec)) {
    err << "pomaret-cli update: no such directory: " << dir << '\n';
    return 1;
  }
  // When the host provides this callback, its result is returned and the update below is not run.
  if (host.runWithSharedLibraries) return host.runWithSharedLibraries();
  InterruptGuard guard;
  PrintingUpdateObserver observer(err, host.errIsTerminal, guard);
  ScratchRegistryFactory registry;
  // The normalised absolute path, so "." becomes the current directory's full path with no "./"
  // parts.
  UpdateRequest request{absolute.lexically_normal().string(), urls};
  request.pace = pace;
  if (force) request.check.enabled = false;
  // Exit status 0 on success and 1 when RunUpdate fails; 2 was used only for argument errors.
  return RunUpdate(FileSystem::Default(), registry, observer, request) ? 0 : 1;
}

}  // namespace pomaret
