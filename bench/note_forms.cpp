// How the notes of the published town areas read as conditions: the distinct notes of
// KEN_ALL.CSV (lines of one split note joined) counted by form, remarks apart. Usage:
// pomaret-note-forms KEN_ALL.CSV [FORM] — with FORM, the notes of that form are listed too.
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "ken_all_csv.h"
#include "lookup/note_conditions.h"
#include "platform/codepage.h"

using namespace pomaret;

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: pomaret-note-forms KEN_ALL.CSV [FORM]\n";
    return 2;
  }
  const std::vector<bench::TownRow> rows = bench::ReadTownRows(argv[1]);
  if (rows.empty()) {
    std::cerr << "no town areas in " << argv[1] << "\n";
    return 1;
  }
  const std::string list = argc == 3 ? argv[2] : "";
  std::map<std::string, std::set<std::string>> notes;  // form -> distinct notes
  std::map<std::string, long> rowsByForm;
  for (const bench::TownRow& r : rows) {
    const std::string base = bench::WithoutNote(r.name);
    const TownNote t = ReadTownNote(r.name, base);
    const std::string form(NoteFormName(t.form));
    ++rowsByForm[form];
    if (t.form == NoteForm::None && t.chiwari.empty()) continue;
    const std::string note = r.name.size() > base.size() ? r.name.substr(base.size()) : r.name;
    notes[form].insert(note);
  }
  long conditions = 0, total = 0;
  std::printf("%-16s %8s %8s\n", "form", "notes", "rows");
  for (const auto& [form, distinct] : notes) {
    std::printf("%-16s %8zu %8ld\n", form.c_str(), distinct.size(), rowsByForm[form]);
    total += static_cast<long>(distinct.size());
    if (form != "remark" && form != "none") conditions += static_cast<long>(distinct.size());
  }
  std::printf("distinct notes %ld: conditions %ld, remarks %zu\n", total, conditions,
              notes["remark"].size());
  for (const std::string& n : notes[list]) std::printf("  %s\n", Cp932ToUtf8(n).c_str());
  return 0;
}
