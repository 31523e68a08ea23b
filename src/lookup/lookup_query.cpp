/*
 * Builds each kind of query as five optional grid properties: ApplyTo writes the engaged ones and
 * leaves the grid's value wherever one is disengaged. Factories that must clear everything they
 * don't set start from Listing, where all five are engaged and empty. Drill and LevelUp start from
 * a bare query, so the grid keeps the filters they don't name.
 */
#include "lookup/lookup_query.h"

#include "lookup/code_text.h"
#include "lookup/delete_space.h"
#include "lookup/yubin_grid.h"
#include "platform/codepage.h"

namespace pomaret {

namespace {

std::string WithoutSpaces(std::string_view text) {
  std::string s(text);
  Sub_DeleteSpace(s);
  return s;
}

}  // namespace

LookupQuery LookupQuery::Listing() {
  LookupQuery q;
  q.data_ = q.code_ = q.pref_ = q.city_ = q.place_ = std::string();
  return q;
}

LookupQuery LookupQuery::FreeText(std::string_view text) {
  LookupQuery q;
  q.text_ = CodeAsTyped(text);
  q.data_ = q.text_;
  // ApplyTo passes this untouched text to the grid beside the normalised one in data_.
  q.typed_ = text;
  return q;
}

LookupQuery LookupQuery::DroppedText(std::string_view text) {
  return FreeText(TrimControlBytes(text));
}

LookupQuery LookupQuery::Code(std::string_view code) {
  LookupQuery q = Listing();
  q.text_ = CodeAsTyped(code);
  q.code_ = q.text_;
  return q;
}

LookupQuery LookupQuery::Area(std::string_view pref, std::string_view city,
                              std::string_view place) {
  LookupQuery q = Listing();
  q.pref_ = WithoutSpaces(pref);
  q.city_ = WithoutSpaces(city);
  q.place_ = WithoutSpaces(place);
  return q;
}

LookupQuery LookupQuery::Drill(std::string pref, std::string city) {
  LookupQuery q;
  q.data_ = std::string();
  q.pref_ = std::move(pref);
  q.city_ = std::move(city);
  return q;
}

LookupQuery LookupQuery::LevelUp(std::string pref, std::string city, std::string place) {
  LookupQuery q;
  q.data_ = q.code_ = std::string();
  // When pref, city and place are all empty, no branch runs, so only the free text and code are
  // cleared and the grid keeps its area filters.
  if (!place.empty()) {
    q.pref_ = std::move(pref);
    q.city_ = std::move(city);
    q.place_ = std::string();
  } else if (!city.empty()) {
    q.pref_ = std::move(pref);
    q.city_ = std::string();
  } else if (!pref.empty()) {
    q.pref_ = q.city_ = std::string();
  }
  return q;
}

void LookupQuery::ApplyTo(TYubinGrid& grid) const {
  if (data_) grid.SetSakuinData(*data_, typed_);
  if (code_) grid.SetSakuinBango(*code_);
  if (pref_) grid.SetSakuinTodoufuken(*pref_);
  if (city_) grid.SetSakuinSichoson(*city_);
  if (place_) grid.SetSakuinKobetu(*place_);
}

}  // namespace pomaret
