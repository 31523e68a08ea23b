// pomaret-cli build: the builder run in a directory, with the user's settings left alone.
#include <filesystem>
#include <ostream>

#include "builder/builder_run.h"
#include "cli/cli.h"
#include "cli/interrupt_guard.h"
#include "platform/codepage.h"
#include "settings/scratch_settings.h"
#include "update/carried_data.h"
#include "update/published_input.h"

namespace pomaret {

namespace {

// Prints every message and status text on its own line, as the dialog would show them in turn;
// an interrupt ends the build before its commit, with the folder as it was.
class PrintingObserver final : public BuilderObserver {
 public:
  PrintingObserver(std::ostream& err, const InterruptGuard& guard) : err_(err), guard_(guard) {}
  void ShowMessage(const std::string& text) override { err_ << Cp932ToUtf8(text) << '\n'; }
  void SetStatusText(const std::string& text) override { err_ << Cp932ToUtf8(text) << '\n'; }
  void SetStartEnabled(bool) override {}
  void RequestClose() override {}
  bool StopRequested() override { return guard_.Interrupted(); }

 private:
  std::ostream& err_;
  const InterruptGuard& guard_;
};

}  // namespace

int RunBuildCommand(const std::vector<std::string>& args, std::ostream&, std::ostream& err,
                    const CliHost& host) {
  std::string dir = ".";
  bool force = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--dir" && i + 1 < args.size()) {
      dir = args[++i];
    } else if (args[i] == "--force") {
      force = true;
    } else {
      err << "pomaret-cli build: unexpected argument " << QuotedArgument(args[i]) << '\n'
          << "usage: pomaret-cli build [--dir DIR] [--force]\n";
      return 2;
    }
  }
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
  if (ec || !std::filesystem::is_directory(absolute, ec)) {
    err << "pomaret-cli build: no such directory: " << dir << '\n';
    return 1;
  }
  const std::string folder = absolute.lexically_normal().string();
  if (host.runWithSharedLibraries &&
      PublishedDataInput(CarriedDataDir()).ReadsArchives(FileSystem::Default(), folder)) {
    return host.runWithSharedLibraries();
  }
  InterruptGuard guard;
  PrintingObserver observer(err, guard);
  ScratchRegistryFactory registry;
  BuildCheck check = FolderDataCheck();
  check.enabled = !force;
  return BuildFromPublishedData(FileSystem::Default(), registry, observer, folder, check) ==
                 BuildOutcome::Completed
             ? 0
             : 1;
}

}  // namespace pomaret
