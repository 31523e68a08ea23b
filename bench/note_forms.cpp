// How the notes of the published town areas read as conditions: the distinct notes of
// KEN_ALL.CSV (lines of one split note joined) counted by form, remarks apart. Usage:
// pomaret-note-forms KEN_ALL.CSV [FORM] — with FORM, the notes of that form are listed too.
// Below the forms, readings that cut across them: 番 named inside a 丁目, 丁目-番-号 lists, and
// the （その他） rows beside rows of the same name.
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
  std::map<std::string, std::set<std::string>> readings;  // reading -> distinct notes
  std::map<std::string, long> rowsByReading;
  std::map<std::string, int> sameName;
  for (const bench::TownRow& r : rows)
    ++sameName[r.pref + '\t' + r.city + '\t' + bench::WithoutNote(r.name)];
  for (const bench::TownRow& r : rows) {
    const std::string base = bench::WithoutNote(r.name);
    const TownNote t = ReadTownNote(r.name, base);
    const std::string form(NoteFormName(t.form));
    ++rowsByForm[form];
    bool ban = false, list = false;
    for (const NoteClause& c : t.clauses) {
      if (c.choume.empty() || c.banchi.empty()) continue;
      const NumberRange& b = c.banchi.front();
      (b.from == b.to && b.fromSub >= 0 && b.fromSub == b.toSub ? list : ban) = true;
    }
    const bool others =
        t.form == NoteForm::Others && sameName[r.pref + '\t' + r.city + '\t' + base] > 1;
    const std::pair<bool, const char*> kinds[] = {
        {ban, "ban_in_choume"}, {list, "choume_ban_gou"}, {others, "others_by_siblings"}};
    for (const auto& [holds, name] : kinds) {
      if (!holds) continue;
      ++rowsByReading[name];
      readings[name].insert(r.name.substr(base.size()));
    }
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
  std::printf("%-18s %6s %8s\n", "reading", "notes", "rows");
  for (const char* name : {"ban_in_choume", "choume_ban_gou", "others_by_siblings"}) {
    std::printf("%-18s %6zu %8ld\n", name, readings[name].size(), rowsByReading[name]);
  }
  for (const std::string& n : notes[list]) std::printf("  %s\n", Cp932ToUtf8(n).c_str());
  return 0;
}
