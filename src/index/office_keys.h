// The sort keys of a business office: its reading and its name with the legal-entity words
// taken out, so that offices sort and are found by what distinguishes them. The lookup takes the
// same words out of an office name typed as printed.
#pragma once

#include <string>
#include <string_view>

namespace pomaret {

// Removes the first occurrence of each kana word in list order, then every byte <= 0x20 at both
// ends. Not yet cut to the field.
std::string OfficeKanaKey(std::string_view reading);
// Removes the first occurrence of each kanji word in list order; no trimming. Not yet cut.
std::string OfficeNameKey(std::string_view name);

}  // namespace pomaret
