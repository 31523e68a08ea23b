/*
 * Tallies the reading line by line and judges the tallies once against a BuildCheck. Failure tests
 * its rules in a fixed order and returns the message of the first one broken. It returns an empty
 * string when every rule passes or the check is off.
 */
#include "builder/build_check.h"

#include <algorithm>

#include "builder/builder_texts.h"

namespace pomaret {

namespace {

bool Digits(std::string_view text, std::size_t count) {
  return text.size() == count &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void ReadTally::CountTownArea(const SplitLine& line) {
  ++townAreas_;
  if (!Digits(line.code, 5) || !Digits(line.quoted[ken_all_field::kPostalCode], 7)) return;
  ++readable_;
  // The code's first two digits give the prefecture: "13101" sets bit 13. "00" or a code above
  // "47" still counts as readable but sets no bit.
  const int prefecture = (line.code[0] - '0') * 10 + (line.code[1] - '0');
  if (prefecture >= 1 && prefecture <= 47) prefectures_.set(static_cast<std::size_t>(prefecture));
}

void ReadTally::CountOffice(bool municipalityFound) {
  ++offices_;
  if (!municipalityFound) ++unknownMunicipalities_;
}

std::string ReadTally::Failure(const BuildCheck& check) const {
  namespace t = builder_text;
  if (!check.enabled) return {};
  if (townAreas_ < check.minTownAreas) return t::FewTownAreas(townAreas_, check.minTownAreas);
  // With the published check, 20,000 town areas need at least 19,800 readable ones.
  if (static_cast<double>(readable_) < check.minReadableShare * static_cast<double>(townAreas_)) {
    return t::UnreadableTownAreas(townAreas_ - readable_, townAreas_);
  }
  // Bit 0 stands for no prefecture and stays clear.
  if (check.allPrefectures && prefectures_.count() < 47) {
    return t::MissingPrefectures(prefectures_.count());
  }
  if (static_cast<double>(unknownMunicipalities_) >
      check.maxUnknownMunicipalities * static_cast<double>(offices_)) {
    return t::UnknownMunicipalities(unknownMunicipalities_, offices_);
  }
  return {};
}

}  // namespace pomaret
