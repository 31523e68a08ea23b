// Small input files and helpers for builder tests: CSV lines written from UTF-8 text in code page
// 932, a run in a temporary directory, and the records of a file read back.
#pragma once

#include <string>
#include <vector>

#include "builder/builder_run.h"
#include "index/file_names.h"
#include "index/record_formats.h"
#include "platform/codepage.h"
#include "support/memory_registry_factory.h"
#include "support/recording_observer.h"
#include "support/temp_dir.h"

namespace pomaret::test {

inline std::string KenLine(const std::string& code, const std::string& postal,
                           const std::string& prefKana, const std::string& cityKana,
                           const std::string& kana, const std::string& pref,
                           const std::string& city, const std::string& name) {
  return Utf8ToCp932(code + ",\"" + postal.substr(0, 3) + "  \",\"" + postal + "\",\"" + prefKana +
                     "\",\"" + cityKana + "\",\"" + kana + "\",\"" + pref + "\",\"" + city +
                     "\",\"" + name + "\",0,0,0,0,0,0\r\n");
}

inline std::string OfficeLine(const std::string& code, const std::string& kana,
                              const std::string& name, const std::string& town,
                              const std::string& block, const std::string& postal) {
  return Utf8ToCp932(code + ",\"" + kana + "\",\"" + name + "\",\"P\",\"C\",\"" + town + "\",\"" +
                     block + "\",\"" + postal + "\",\"" + postal.substr(0, 3) +
                     "  \",\"X\",0,0,0\r\n");
}

struct BuildResult {
  BuildOutcome outcome;
  RecordingObserver observer;
};

inline BuildResult Build(const std::string& dir, FileSystem& fs = FileSystem::Default(),
                         MemoryRegistryFactory* registry = nullptr) {
  MemoryRegistryFactory local;
  local.CreateSettingsKey();
  BuildResult r{};
  IndexBuilderRun run(fs, registry ? *registry : local, r.observer, dir);
  r.outcome = run.Run();
  return r;
}

template <typename Rec>
std::vector<Rec> ReadRecords(const std::string& path) {
  const std::string bytes = ReadFile(path);
  std::vector<Rec> out(bytes.size() / sizeof(Rec));
  for (std::size_t i = 0; i < out.size(); ++i) {
    DecodeRecord(reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * sizeof(Rec), out[i]);
  }
  return out;
}

// Every file of the index set with its bytes, the whole text last, for comparing two sets.
inline std::vector<std::string> SetBytes(const std::string& dir) {
  std::vector<std::string> out;
  auto add = [&](const char* name) {
    out.push_back(FileExists(dir + "/" + name) ? ReadFile(dir + "/" + name) : "<missing>");
  };
  for (const char* name : files::kIndexSet) add(name);
  add(files::kZenbun);
  return out;
}

// Names in `dir` other than the inputs, the eight set files and the data's date.
std::vector<std::string> Leftovers(const std::string& dir);

}  // namespace pomaret::test
