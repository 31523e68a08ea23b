/*
 * Runs one pomaret-cli command line: help and version flags are answered first, an empty line gets
 * the usage on err, and otherwise the first argument picks a subcommand that receives the
 * arguments after it. RunPomaretCli wraps this dispatch so that output that could not be flushed
 * turns success into failure. QuotedArgument keeps usage messages short however long the offending
 * argument is.
 */
#include "cli/cli.h"

#include <algorithm>
#include <ostream>

#include "cli/data_folder.h"
#include "index/data_date.h"
#include "platform/codepage.h"
#include "serve/serve_command.h"

namespace pomaret {

namespace {

constexpr const char* kVersion = "pomaret-cli 2.9";

// Written to err for an empty or unknown command, and to out in front of kHelp for --help.
constexpr const char* kUsage =
    "usage: pomaret-cli build [--dir DIR] [--force]\n"
    "       pomaret-cli find  [--dir DIR] [--json | --grid-json] [--data TEXT | --code CODE |\n"
    "                          [--pref TEXT] [--city TEXT] [--place TEXT]]\n"
    "       pomaret-cli batch [--dir DIR] [--column N|NAME] [--format csv|tsv|ndjson]\n"
    "                          [--headers en|ja] [--output FILE] [FILE|-]\n"
    "       pomaret-cli update [--dir DIR] [--ken-all-url URL] [--jigyosyo-url URL] [--force]\n"
    "                          [--min-rate BYTES_PER_SECOND] [--time-limit SECONDS]\n"
    "       pomaret-cli serve [--dir DIR] [--listen ADDR:PORT] [--allow-origin ORIGIN]...\n"
    "                          [limits: see pomaret-cli serve --help]\n"
    "       pomaret-cli --help | --version [--dir DIR]\n";

constexpr const char* kHelp =
    "Looks up Japanese postal codes and addresses in Pomaret's index files.\n"
    "\n"
    "  build   builds the index files in DIR from ken_all.csv and jigyosyo.csv there, else from\n"
    "          ken_all.zip and jigyosyo.zip there, else from the archives Pomaret carries\n"
    "  find    searches the index files of DIR and prints one line per row, tab-separated\n"
    "  batch   searches every address of a file (one a line, or a CSV column) and writes each\n"
    "          row in order with its postal code, the parts found and how they matched\n"
    "  update  downloads Japan Post's current archives, checks them, puts their CSV files in\n"
    "          DIR and builds; on any failure DIR stays as it was\n"
    "  serve   answers lookups over HTTP; pomaret-cli serve --help lists its limits\n"
    "\n"
    "  --dir DIR     the data directory (build, update: the current directory; find, batch,\n"
    "                --version: the current directory when it holds index files, else the\n"
    "                window's data folder, built there from the carried archives on first use)\n"
    "  --data TEXT   a postal code or a whole address, as if dropped on the window\n"
    "  --code CODE   a postal code or its first digits\n"
    "  --pref TEXT   prefecture;  --city TEXT  municipality;  --place TEXT  place or office\n"
    "  --json        one JSON object with named fields (see pomaret-cli(1));\n"
    "  --grid-json   the grid's rows and query properties, as the window holds them\n"
    "  --column N|NAME  the address column of a CSV file with a header row, by number or name\n"
    "  --format F    batch output: csv (default), tsv or ndjson (one named answer a line)\n"
    "  --headers ja  batch output with the window's Japanese column names and match groups\n"
    "  --output FILE    batch output to FILE, put in place only when whole: a regular file\n"
    "                (through a symbolic link, the file it leads to) or a new name, never the\n"
    "                input itself\n"
    "  --force       build, update: build even from input that does not look like the\n"
    "                published data (too few town areas, lines without their codes)\n"
    "  --ken-all-url URL, --jigyosyo-url URL   where update downloads from (default: the\n"
    "                settings file's KenAllUrl and JigyosyoUrl, else Japan Post's addresses)\n"
    "  --min-rate BYTES_PER_SECOND   update: stop a download slower than this over a minute\n"
    "                (default 1024)\n"
    "  --time-limit SECONDS   update: stop a download that takes longer (default 3600);\n"
    "                0 turns either limit off\n"
    "\n"
    "Exit status: 0 done, 1 the index files could not be built, opened or updated, a batch's\n"
    "input could not be read (an unreadable file, broken CSV) or the output could not be\n"
    "written, 2 usage error.\n"
    "See pomaret-cli(1).\n";

// A help or version flag counts where an option may stand: first, or right after the command,
// so that a search text such as "--help" given to --data stays a search text.
bool Asks(const std::vector<std::string>& args, std::initializer_list<const char*> flags) {
  // An index past the end counts as no flag, so is(1) on a one-word line is false.
  auto is = [&](std::size_t i) {
    return i < args.size() &&
           std::any_of(flags.begin(), flags.end(), [&](const char* f) { return args[i] == f; });
  };
  // Only position 0, or position 1 after one of the four listed commands, is checked. "find
  // --help" asks for help, but "find --data --help" searches for "--help". "serve --help" is
  // passed on, so serve prints its own help.
  return is(0) ||
         (!args.empty() &&
          (args[0] == "build" || args[0] == "find" || args[0] == "batch" || args[0] == "update") &&
          is(1));
}

}  // namespace

// Arguments of at most 40 bytes come back whole in single quotes. A 100-byte argument shows its
// start up to where Utf8CutPoint cuts within the first 40 bytes, then "...'" and "(100 bytes)".
std::string QuotedArgument(const std::string& arg) {
  constexpr std::size_t kShown = 40;
  if (arg.size() <= kShown) return "'" + arg + "'";
  return "'" + arg.substr(0, Utf8CutPoint(arg, kShown)) + "...' (" + std::to_string(arg.size()) +
         " bytes)";
}

namespace {

// Help is checked before version, so a line with both flags gets the help text.
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const CliHost& host) {
  if (Asks(args, {"--help", "-h"})) {
    out << kUsage << '\n' << kHelp;
    return 0;
  }
  if (Asks(args, {"--version", "-V"})) {
    out << kVersion << '\n';
    // The date of the data in the set of --dir, else of the folder find would search.
    std::string dir;
    // The last --dir that has a value wins. A --dir in the final position has no value and is
    // skipped.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
      if (args[i] == "--dir") dir = args[i + 1];
    }
    // The folder here is only read for its date. Unlike find, nothing is created or built there.
    if (dir.empty()) dir = DefaultDataFolder();
    // With no readable date, only the version line is printed, and the status is still 0.
    if (const auto date = ReadDataDate(dir)) out << Cp932ToUtf8(DataDateLine(*date)) << '\n';
    return 0;
  }
  // This comes after the flag checks, since Asks is false for an empty line.
  if (args.empty()) {
    err << kUsage;
    return 2;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "build") return RunBuildCommand(rest, out, err, host);
  if (args[0] == "find") return RunFindCommand(rest, out, err, host);
  if (args[0] == "batch") return RunBatchCommand(rest, out, err, host);
  if (args[0] == "update") return RunUpdateCommand(rest, out, err, host);
  // Serve is the one command not given the host.
  if (args[0] == "serve") return RunServeCommand(rest, out, err);
  err << "pomaret-cli: unknown command " << QuotedArgument(args[0]) << '\n' << kUsage;
  return 2;
}

}  // namespace

int RunPomaretCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const CliHost& host) {
  // A failed flush overrides only a status of 0. A usage error (2) or a failure (1) keeps its own
  // code.
  const int status = RunCommand(args, out, err, host);
  // An answer that did not reach its reader is no answer.
  return !out.flush() && status == 0 ? 1 : status;
}

}  // namespace pomaret
