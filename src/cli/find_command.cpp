// pomaret-cli find: one refresh of a lookup grid over the index set of a directory, with the
// query taken from the command line the way the window takes it from its fields.
#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string_view>

#include "cli/cli.h"
#include "lookup/json_answer.h"
#include "lookup/lookup_query.h"
#include "lookup/yubin_grid.h"
#include "platform/codepage.h"
#include "platform/text_measure.h"
#include "settings/scratch_settings.h"

namespace pomaret {

namespace {

constexpr const char* kFindUsage =
    "usage: pomaret-cli find [--dir DIR] [--json] [--data TEXT | --code CODE |\n"
    "                        [--pref TEXT] [--city TEXT] [--place TEXT]]\n";

class PrintingSink final : public MessageSink {
 public:
  explicit PrintingSink(std::ostream& err) : err_(err) {}
  void ShowMessage(const std::string& text) override { err_ << Cp932ToUtf8(text) << '\n'; }

 private:
  std::ostream& err_;
};

struct FindArgs {
  std::string dir = ".";
  bool json = false;
  // Query options by name, their text already in code page 932.
  std::map<std::string, std::string> query;
};

// Empty when the arguments are good, else what is wrong with them.
std::string ParseFindArgs(const std::vector<std::string>& args, FindArgs& out) {
  static const char* const kQueryFlags[] = {"--data", "--code", "--pref", "--city", "--place"};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json") {
      out.json = true;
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
    if (!IsValidUtf8(value)) return a + " is not valid UTF-8";
    bool lossless = true;
    std::string text = Utf8ToCp932(value, &lossless);
    if (!lossless) return a + " holds a character that code page 932 lacks";
    out.query[a] = std::move(text);
  }
  if ((out.query.count("--data") || out.query.count("--code")) && out.query.size() > 1) {
    return "--data and --code go alone, without another query option";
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

void WriteRows(std::ostream& out, std::ostream& err, const TYubinGrid& grid) {
  // The rows convert into one text, handed to the stream at once.
  std::string text;
  for (int row = 1; row <= grid.ResultCount(); ++row) {
    for (int col = 0; col < 5; ++col) {
      if (col) text += '\t';
      AppendUtf8(grid.Cells(col, row), text);
    }
    text += '\n';
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!grid.ErrMessege().empty()) err << Cp932ToUtf8(grid.ErrMessege()) << '\n';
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

int RunFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  FindArgs parsed;
  if (const std::string problem = ParseFindArgs(args, parsed); !problem.empty()) {
    err << "pomaret-cli find: " << problem << '\n' << kFindUsage;
    return 2;
  }
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::absolute(parsed.dir, ec);
  ScratchRegistryFactory registry(ec ? parsed.dir : dir.lexically_normal().string());
  PrintingSink sink(err);
  FixedWidthMeasure measure;
  TYubinGrid grid(registry, sink, measure);
  if (!grid.IndexSetOpen()) {
    // The grid's messages name files, not where they were looked for.
    const std::string where = ec ? parsed.dir : dir.lexically_normal().string();
    err << "索引ファイルのフォルダ: " << where << "（作るには pomaret-cli build --dir "
        << ShellWord(where) << "）\n";
    return 1;
  }
  // The window's grid font.
  grid.Font.Size = 10;
  QueryOf(parsed.query).ApplyTo(grid);
  grid.Sub_SakuinSyori();
  if (parsed.json) {
    WriteJsonAnswer(out, grid);
  } else {
    WriteRows(out, err, grid);
  }
  return 0;
}

}  // namespace pomaret
