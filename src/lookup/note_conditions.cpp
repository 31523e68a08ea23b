#include "lookup/note_conditions.h"

namespace pomaret {

long AddressRest::Marked(NumberMark mark) const {
  for (const RestNumber& n : numbers) {
    if (n.mark == mark) return n.value;
  }
  return -1;
}

long AddressRest::Choume() const { return -1; }

long AddressRest::Banchi() const { return -1; }

AddressRest ReadAddressRest(std::string_view rest, std::string_view streets) {
  AddressRest r;
  r.text = std::string(rest);
  r.tail = r.text;
  r.building = r.text;
  r.streets = std::string(streets);
  return r;
}

std::string_view NoteFormName(NoteForm form) {
  switch (form) {
    case NoteForm::None:
      return "none";
    case NoteForm::Choume:
      return "choume";
    case NoteForm::Banchi:
      return "banchi";
    case NoteForm::Chiwari:
      return "chiwari";
    case NoteForm::Lines:
      return "lines";
    case NoteForm::Floor:
      return "floor";
    case NoteForm::FloorUnknown:
      return "floor_unknown";
    case NoteForm::OtherBuildings:
      return "other_buildings";
    case NoteForm::Others:
      return "others";
    case NoteForm::NotListed:
      return "not_listed";
    case NoteForm::Streets:
      return "streets";
    case NoteForm::Areas:
      return "areas";
    case NoteForm::Remark:
      return "remark";
  }
  return "remark";
}

TownNote ReadTownNote(std::string_view townAsData, std::string_view) {
  TownNote t;
  t.base = std::string(townAsData);
  return t;
}

NoteFit FitNote(const TownNote&, const AddressRest&) { return NoteFit::Plain; }

}  // namespace pomaret
