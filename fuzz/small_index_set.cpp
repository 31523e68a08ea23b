/*
 * Builds a small index set once per process, from eight town-area lines and two office lines
 * written as code page 932 CSV and passed through IndexBuilderRun, inside a temporary directory
 * that is removed at exit. Scratch directories for per-input files are made under the same base
 * directory. EverySearch hands out fixed queries, already in code page 932, for driving the grid
 * over that set. Nothing built here can be relied on unless SmallIndexSetDir returned, since it
 * aborts when the build does not complete.
 */
#include "small_index_set.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "builder/builder_run.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "settings/scratch_settings.h"

namespace pomaret::fuzz {

namespace {

// The second field is the postal code's first three digits followed by two spaces; for "0600042"
// it is "060  ". The six trailing flags are always zero and the line ends in CRLF.
std::string KenLine(const char* code, const char* postal, const char* prefKana,
                    const char* cityKana, const char* kana, const char* pref, const char* city,
                    const char* name) {
  const std::string p = postal;
  return Utf8ToCp932(std::string(code) + ",\"" + p.substr(0, 3) + "  \",\"" + p + "\",\"" +
                     prefKana + "\",\"" + cityKana + "\",\"" + kana + "\",\"" + pref + "\",\"" +
                     city + "\",\"" + name + "\",0,0,0,0,0,0\r\n");
}

// The postal code appears twice: whole, then as its first three digits padded with two spaces. The
// "P", "C" and "X" fields are fixed fillers.
std::string OfficeLine(const char* code, const char* kana, const char* name, const char* town,
                       const char* block, const char* postal) {
  const std::string p = postal;
  return Utf8ToCp932(std::string(code) + ",\"" + kana + "\",\"" + name + "\",\"P\",\"C\",\"" +
                     town + "\",\"" + block + "\",\"" + p + "\",\"" + p.substr(0, 3) +
                     "  \",\"X\",0,0,0\r\n");
}

const std::string& BaseDir() {
  // Never destroyed: the exit handler below still needs the name after static destructors ran.
  static const std::string* dir = [] {
    // mkdtemp rewrites the XXXXXX in place, so the string must own a writable buffer, and a
    // failure aborts the whole run.
    std::string t = (std::filesystem::temp_directory_path() / "pomaret-fuzz-XXXXXX").string();
    if (!::mkdtemp(t.data())) std::abort();
    return new std::string(t);
  }();
  // Registered only on the first call, after the directory exists, so the handler always has a
  // name to remove.
  static const bool removeAtExit = [] {
    // The fuzzing process ends by exit or by a finding; either way the directory should go.
    return std::atexit([] { std::filesystem::remove_all(*dir); }) == 0;
  }();
  (void)removeAtExit;
  return *dir;
}

}  // namespace

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A write that fails partway aborts, because a short file would make later checks test the wrong
  // bytes.
  if (!out) std::abort();
}

std::string ScratchDir(const std::string& name) {
  // create_directories accepts an existing directory, so the same name always gives back the same
  // directory, and its files outlive each input.
  const std::string dir = JoinPath(BaseDir(), name);
  std::filesystem::create_directories(dir);
  return dir;
}

const std::string& SmallIndexSetDir() {
  static const std::string dir = [] {
    const std::string d = ScratchDir("set");
    WriteBytes(
        JoinPath(d, "ken_all.csv"),
        KenLine("01101", "0600000", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ", "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ", "北海道",
                "札幌市中央区", "以下に掲載がない場合") +
            KenLine("01101", "0600042", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ", "ｵｵﾄﾞｵﾘﾆｼ", "北海道",
                    "札幌市中央区", "大通西") +
            KenLine("01202", "0400001", "ﾎｯｶｲﾄﾞｳ", "ﾊｺﾀﾞﾃｼ", "ｱｻﾋﾁｮｳ", "北海道", "函館市", "旭町") +
            KenLine("13101", "1000001", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ﾁﾖﾀﾞ", "東京都", "千代田区", "千代田") +
            KenLine("13101", "1000005", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ﾏﾙﾉｳﾁ", "東京都", "千代田区",
                    "丸の内") +
            KenLine("13102", "1040061", "ﾄｳｷｮｳﾄ", "ﾁｭｳｵｳｸ", "ｷﾞﾝｻﾞ", "東京都", "中央区", "銀座") +
            KenLine("26100", "6040000", "ｷｮｳﾄﾌ", "ｷｮｳﾄｼﾅｶｷﾞｮｳｸ", "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ", "京都府",
                    "京都市中京区", "以下に掲載がない場合") +
            KenLine("47201", "9000001", "ｵｷﾅﾜｹﾝ", "ﾅﾊｼ", "ﾐﾅﾄﾏﾁ", "沖縄県", "那覇市", "港町"));
    WriteBytes(
        JoinPath(d, "jigyosyo.csv"),
        OfficeLine("13101", "ﾐﾎﾝｼﾖｳｼﾞ ｶﾌﾞｼｷｶﾞｲｼﾔ", "見本商事　株式会社", "丸の内", "１－２",
                   "1008790") +
            OfficeLine("47201", "(ｶﾌﾞ) ﾃｽﾄ", "株式会社　テスト", "港町", "３丁目", "9008790"));
    ScratchRegistryFactory registry;
    SilentBuilderObserver observer;
    IndexBuilderRun run(FileSystem::Default(), registry, observer, d);
    // Any outcome but Completed aborts, because no fuzz input could tell anything without a valid
    // set.
    if (run.Run() != BuildOutcome::Completed) {
      std::fprintf(stderr, "the small index set could not be built in %s\n", d.c_str());
      std::abort();
    }
    return d;
  }();
  return dir;
}

const std::vector<GridQuery>& EverySearch() {
  static const std::vector<GridQuery> queries = [] {
    auto q = [](const char* data, const char* code, const char* pref, const char* city,
                const char* place) {
      return GridQuery{Utf8ToCp932(data), Utf8ToCp932(code), Utf8ToCp932(pref), Utf8ToCp932(city),
                       Utf8ToCp932(place)};
    };
    // An empty string leaves that search field blank; the first query leaves every field blank.
    return std::vector<GridQuery>{
        q("", "", "", "", ""),
        q("", "1000005", "", "", ""),
        q("", "100-0", "", "", ""),
        q("", "9", "", "", ""),
        q("東京都千代田区丸の内1-1", "", "", "", ""),
        q("北海道札幌市中央区大通西", "", "", "", ""),
        q("", "", "東京", "", ""),
        q("", "", "ﾎｯｶｲ", "", ""),
        q("", "", "", "中央区", ""),
        q("", "", "", "ﾁﾖﾀﾞ", ""),
        q("", "", "東京都", "千代田区", "丸"),
        q("", "", "", "", "ﾏﾙﾉｳﾁ"),
        q("", "", "ﾄｳｷｮｳ", "", "ﾐﾎﾝ"),
        q("", "", "", "", "見本商事"),
        q("", "", "沖縄", "", "テスト"),
    };
  }();
  return queries;
}

}  // namespace pomaret::fuzz
