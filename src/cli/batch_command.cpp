// pomaret-cli batch: a file of addresses answered by one lookup session, row for row.
#include <chrono>
#include <fstream>
#include <optional>
#include <ostream>

#include "cli/cli.h"
#include "cli/data_folder.h"
#include "cli/interrupt_guard.h"
#include "cli/printing_sink.h"
#include "lookup/address_batch.h"
#include "platform/codepage.h"

namespace pomaret {

namespace {

// Printed after every argument error.
constexpr const char* kBatchUsage =
    "usage: pomaret-cli batch [--dir DIR] [--column N|NAME] [--format csv|tsv|ndjson]\n"
    "                         [--headers en|ja] [--output FILE] [FILE|-]\n";

struct BatchArgs {
  std::string dir;
  std::string input = "-";
  std::string output;
  BatchOptions options;
};

// Returns an empty string on success, or else the problem to print. A lone "-" names standard
// input, only one input is taken, and a repeated option keeps its last value.
std::string ParseBatchArgs(const std::vector<std::string>& args, BatchArgs& out) {
  bool inputSeen = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // These five options take the next argument as their value.
    if (a == "--dir" || a == "--column" || a == "--format" || a == "--output" || a == "--headers") {
      if (i + 1 >= args.size()) return a + " needs a value";
      const std::string& value = args[++i];
      if (a == "--dir") {
        out.dir = value;
      } else if (a == "--column") {
        if (value.empty()) return "--column needs a name or a number";
        out.options.column = value;
      } else if (a == "--output") {
        out.output = value;
      } else if (a == "--headers") {
        if (value != "en" && value != "ja") {
          return "--headers takes en or ja, not " + QuotedArgument(value);
        }
        out.options.language = value == "ja" ? BatchLanguage::Japanese : BatchLanguage::English;
      } else if (value == "csv" || value == "tsv" || value == "ndjson") {
        out.options.format = value == "csv"   ? BatchFormat::Csv
                             : value == "tsv" ? BatchFormat::Tsv
                                              : BatchFormat::Ndjson;
      } else {
        return "--format takes csv, tsv or ndjson, not " + QuotedArgument(value);
      }
      continue;
    }
    // An argument longer than one character that starts with '-' is an unknown option, while "-"
    // by itself is an input name.
    if ((a.size() > 1 && a[0] == '-') || inputSeen)
      return "unexpected argument " + QuotedArgument(a);
    out.input = a;
    inputSeen = true;
  }
  return {};
}

// Rows and rate on one line redrawn in place, for a person watching.
// Progress on a terminal, and, while a result file is being written, an interruption that stops
// the batch so that its temporary file goes instead of staying beside the result.
class CommandObserver final : public BatchObserver {
 public:
  // `guard` is null when there is no result file, and then Cancelled is always false.
  CommandObserver(std::ostream& err, bool showProgress, const InterruptGuard* guard)
      : err_(err), showProgress_(showProgress), guard_(guard) {}
  // The rate is rows per second since the observer was made. "\r" moves back over the old line,
  // and the trailing spaces cover what is left of a longer earlier line.
  void Progress(std::uint64_t rows, std::uint64_t) override {
    if (!showProgress_) return;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    err_ << "\r" << rows << " rows";
    // Skipping the rate at zero seconds avoids dividing by zero.
    if (seconds > 0) err_ << ", " << static_cast<std::uint64_t>(rows / seconds) << " rows/s";
    err_ << "   " << std::flush;
    shown_ = true;
  }
  bool Cancelled() override { return guard_ && guard_->Interrupted(); }
  // The newline is written only after a progress line, so the next message starts on a line of its
  // own.
  void EndProgressLine() {
    if (shown_) err_ << '\n';
    shown_ = false;
  }

 private:
  std::ostream& err_;
  const bool showProgress_;
  const InterruptGuard* guard_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool shown_ = false;
};

}  // namespace

// Returns 2 for argument errors, 1 for any other failure and 0 on success.
int RunBatchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const CliHost& host) {
  BatchArgs parsed;
  if (const std::string problem = ParseBatchArgs(args, parsed); !problem.empty()) {
    err << "pomaret-cli batch: " << problem << '\n' << kBatchUsage;
    return 2;
  }
  // Used only in messages.
  const std::string inputName = parsed.input == "-" ? "standard input" : parsed.input;
  if (parsed.input == "-" && host.stdinClosed) {
    err << "pomaret-cli batch: standard input is closed; give the addresses in a file or a pipe\n";
    return 1;
  }
  // "-" is read through /dev/stdin, so both cases go through the same ifstream.
  const std::string inputPath = parsed.input == "-" ? "/dev/stdin" : parsed.input;
  std::ifstream file(inputPath, std::ios::binary);
  if (!file) {
    err << "pomaret-cli batch: cannot read " << inputName << '\n';
    return 1;
  }
  // Before the set is opened or built: a wrong output must not cost a build to be told.
  if (!parsed.output.empty()) {
    if (const std::string problem = BatchOutputProblem(parsed.output, inputPath);
        !problem.empty()) {
      err << "pomaret-cli batch: --output " << problem << '\n';
      return 1;
    }
  }
  // The folder is checked before PrepareDataFolder is called.
  if (const std::string problem = NotAFolder(parsed.dir); !problem.empty()) {
    err << "pomaret-cli batch: --dir " << problem << '\n';
    return 1;
  }
  bool answered = false;
  // When PrepareDataFolder has answered the command itself, its status ends the command even if it
  // is 0.
  if (const int status = PrepareDataFolder(parsed.dir, err, host, answered);
      status != 0 || answered) {
    return status;
  }
  PrintingSink sink(err);
  LookupSession session(parsed.dir, sink);
  if (!session.Open()) {
    err << "索引ファイルのフォルダ: " << session.Dir() << '\n';
    return 1;
  }
  std::optional<InterruptGuard> guard;
  // Only a result file gets an InterruptGuard, so only then can the batch be cancelled.
  if (!parsed.output.empty()) guard.emplace();
  // Progress is shown only when the error stream is a terminal.
  CommandObserver observer(err, host.errIsTerminal, guard ? &*guard : nullptr);
  const BatchOutcome outcome =
      parsed.output.empty()
          ? RunAddressBatch(file, out, session, parsed.options, &observer)
          : RunAddressBatchToFile(file, parsed.output, session, parsed.options, &observer);
  // The progress line is ended before any outcome message is printed.
  observer.EndProgressLine();
  if (outcome.cancelled) {
    err << "pomaret-cli batch: interrupted; " << parsed.output << " was not written\n";
    return 1;
  }
  if (outcome.outputFailed) {
    // Standard output's failure is told by the program that holds it, with the reason.
    if (!outcome.error.empty() && !parsed.output.empty()) {
      err << "pomaret-cli batch: " << outcome.error << '\n';
    }
    return 1;
  }
  // A batch that did not finish for any other reason is reported against the input's name.
  if (!outcome.done) {
    err << "pomaret-cli batch: " << inputName << ": " << outcome.error << '\n';
    return 1;
  }
  return 0;
}

}  // namespace pomaret
