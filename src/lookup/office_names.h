// Which office of a municipality a name written beside its address stands for: the name before the
// address or after its block numbers, with or without its company form and department words, or
// a shorter form the office's name holds (秋田大学 for 国立大学法人　秋田大学). Pure, on code page
// 932: the grid hands in the municipality's offices.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/address_names.h"

namespace pomaret {

struct OfficeOfMunicipality {
  std::string name;     // as the data writes it
  std::string address;  // the office's address after its municipality (手形学園町１－１)
};

struct OfficeChoice {
  std::vector<std::size_t> best;  // the offices that fit best, in the order handed in
  bool whole = false;             // their whole name (without company forms) was written
};

// The offices of `offices` that the typed `name` fits best; those in `town` (a town area's name,
// empty when none was found) before the others when the fit is equal. None fits when `best` is
// empty.
OfficeChoice ChooseOffice(std::string_view name, const std::vector<OfficeOfMunicipality>& offices,
                          std::string_view town);

// True when `name` writes a company or legal form (株式会社, （株）, ㈱, 有限会社, 学校法人, ...):
// a text after the address that is surely an office's name.
bool WritesCompanyForm(std::string_view name);

// Where an address begins in `text` (as written, spaces removed) after a name before it: the
// first place from which the text splits into a prefecture, a municipality and a place, else
// (unless `prefectureOnly`) a municipality and a place. None when no address follows a name.
std::optional<std::size_t> AddressAfterName(std::string_view text, const AddressNames& names,
                                            bool prefectureOnly);

// True when `text` holds the name of a prefecture of `names`.
bool NamesPrefecture(std::string_view text, const AddressNames& names);

}  // namespace pomaret
