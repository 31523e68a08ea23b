// The English names of the match kinds.
#include "lookup/address_resolution.h"

namespace pomaret {

// Gives each kind its fixed name for the answers. The names do not always follow the enumerators
// word for word: MunicipalityOnly becomes "municipality" and WardAlone becomes
// "ward_without_city".
std::string_view MatchKindName(MatchKind kind) {
  switch (kind) {
    case MatchKind::Nothing:
      return "none";
    case MatchKind::Listing:
      return "listing";
    case MatchKind::Code:
      return "code";
    case MatchKind::ExactTown:
      return "exact_town";
    case MatchKind::TownByNote:
      return "town_by_note";
    case MatchKind::ShortenedTown:
      return "shortened_town";
    case MatchKind::Reading:
      return "reading";
    case MatchKind::MunicipalityOnly:
      return "municipality";
    case MatchKind::Office:
      return "office";
    case MatchKind::OldMunicipality:
      return "old_municipality";
    case MatchKind::Variant:
      return "variant";
    case MatchKind::Corrected:
      return "corrected";
    case MatchKind::WardAlone:
      return "ward_without_city";
    case MatchKind::OfficeNamed:
      return "office_named";
    case MatchKind::Invalid:
      return "invalid";
  }
  // Reached only by a value outside the listed kinds, such as an integer cast to MatchKind, which
  // then reads as Nothing.
  return "none";
}

}  // namespace pomaret
