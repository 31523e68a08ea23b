// pomaret-cli find: one question to a lookup session over the index set of a directory, with the
// query taken from the command line the way the window takes it from its fields.
#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string_view>

#include "cli/cli.h"
#include "cli/data_folder.h"
#include "cli/printing_sink.h"
#include "lookup/json_answer.h"
#include "lookup/lookup_query.h"
#include "lookup/lookup_session.h"
#include "lookup/named_answer.h"
#include "platform/codepage.h"

namespace pomaret {

namespace {

constexpr const char* kFindUsage =
    "usage: pomaret-cli find [--dir DIR] [--json | --grid-json] [--data TEXT | --code CODE |\n"
    "                        [--pref TEXT] [--city TEXT] [--place TEXT]]\n";

enum class FindOutput { Rows, Json, GridJson };

struct FindArgs {
  std::string dir;  // empty: the default folder
  FindOutput output = FindOutput::Rows;
  // Query options by name, their text already in code page 932.
  std::map<std::string, std::string> query;
  // What their texts lost on the way (UTF-8), for the answer's message.
  std::string dropped;
};

// Empty when the arguments are good, else what is wrong with them.
std::string ParseFindArgs(const std::vector<std::string>& args, FindArgs& out) {
  static const char* const kQueryFlags[] = {"--data", "--code", "--pref", "--city", "--place"};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json" || a == "--grid-json") {
      out.output = a == "--json" ? FindOutput::Json : FindOutput::GridJson;
      continue;
    }
    const bool isQuery =
        std::find(std::begin(kQueryFlags), std::end(kQueryFlags), a) != std::end(kQueryFlags);
    if (a != "--dir" && !isQuery) return "unexpected argument " + QuotedArgument(a);
    if (i + 1 >= args.size()) return a + " needs a value";
    const std::string& value = args[++i];
    if (a == "--dir") {
      out.dir = value;
      continue;
    }
    if (out.query.count(a)) return a + " given twice";
    std::string text, problem;
    if (!QueryTextFromUtf8(value, text, problem, &out.dropped)) return a + " " + problem;
    out.query[a] = std::move(text);
  }
  if ((out.query.count("--data") || out.query.count("--code")) && out.query.size() > 1) {
    return "--data and --code go alone, without another query option";
  }
  // Both would list the prefectures, as if no query had been given.
  if (out.query.count("--data") && LookupQuery::DroppedText(out.query["--data"]).Text().empty()) {
    return "--data holds no text to search";
  }
  if (out.query.count("--code")) {
    const std::string code = LookupQuery::Code(out.query["--code"]).Text();
    if (code.empty() || code.find_first_not_of("0123456789-") != std::string::npos) {
      return "--code takes the digits of a postal code";
    }
  }
  return {};
}

LookupQuery QueryOf(const std::map<std::string, std::string>& q) {
  auto arg = [&](const char* flag) {
    const auto it = q.find(flag);
    return it == q.end() ? std::string() : it->second;
  };
  if (q.count("--data")) return LookupQuery::DroppedText(arg("--data"));
  if (q.count("--code")) return LookupQuery::Code(arg("--code"));
  return LookupQuery::Area(arg("--pref"), arg("--city"), arg("--place"));
}

// The query as the answer reports it: the text given, or the three area parts joined by spaces.
std::string GivenText(const std::map<std::string, std::string>& q) {
  std::string text;
  for (const char* flag : {"--data", "--code", "--pref", "--city", "--place"}) {
    const auto it = q.find(flag);
    if (it == q.end()) continue;
    if (!text.empty()) text += ' ';
    text += it->second;
  }
  return text;
}

void WriteRows(std::ostream& out, std::ostream& err, const Answer& answer) {
  // The rows convert into one text, handed to the stream at once.
  std::string text;
  for (const AnswerRow& row : answer.rows) {
    for (const std::string* cell :
         {&row.code, &row.prefecture, &row.municipality, &row.town, &row.office}) {
      if (cell != &row.code) text += '\t';
      AppendUtf8(*cell, text);
    }
    text += '\n';
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!answer.message.empty()) err << Cp932ToUtf8(answer.message) << '\n';
}

// `text` as one word of a shell command line.
std::string ShellWord(const std::string& text) {
  const bool plain = !text.empty() && text.find_first_not_of(
                                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789/._-+:,=@%") == std::string::npos;
  if (plain) return text;
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

int RunFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const CliHost& host) {
  FindArgs parsed;
  if (const std::string problem = ParseFindArgs(args, parsed); !problem.empty()) {
    // The arguments may be wrong before --json is reached.
    if (parsed.output == FindOutput::Json ||
        std::find(args.begin(), args.end(), "--json") != args.end()) {
      out << NamedErrorJson("pomaret-cli find: " + problem) << '\n';
    } else {
      err << "pomaret-cli find: " << problem << '\n' << kFindUsage;
    }
    return 2;
  }
  const bool json = parsed.output == FindOutput::Json;
  if (const std::string problem = NotAFolder(parsed.dir); !problem.empty()) {
    if (json) {
      out << NamedErrorJson("pomaret-cli find: --dir " + problem) << '\n';
    } else {
      err << "pomaret-cli find: --dir " << problem << '\n';
    }
    return 1;
  }
  bool answered = false;
  if (const int status = PrepareDataFolder(parsed.dir, err, host, answered);
      status != 0 || answered) {
    return status;
  }
  // Under --json the set's failures become the error's text, one line each.
  std::ostringstream failures;
  PrintingSink sink(json ? failures : err);
  LookupSession session(parsed.dir, sink);
  if (!session.Open()) {
    // The grid's messages name files, not where they were looked for.
    const std::string& where = session.Dir();
    if (json) {
      out << NamedErrorJson(failures.str() + "索引ファイルのフォルダ: " + where) << '\n';
    } else {
      err << "索引ファイルのフォルダ: " << where << "（作るには pomaret-cli build --dir "
          << ShellWord(where) << "）\n";
    }
    return 1;
  }
  // Only the named answer shows readings, notes and whole addresses.
  Answer answer =
      session.Ask(QueryOf(parsed.query), GivenText(parsed.query),
                  parsed.output == FindOutput::Json ? AnswerRows::All : AnswerRows::Cells);
  TellDropped(answer, parsed.dropped);
  switch (parsed.output) {
    case FindOutput::Rows:
      WriteRows(out, err, answer);
      break;
    case FindOutput::Json:
      out << NamedAnswerJson(answer) << '\n';
      break;
    case FindOutput::GridJson:
      WriteJsonAnswer(out, session.Grid());
      break;
  }
  return 0;
}

}  // namespace pomaret
