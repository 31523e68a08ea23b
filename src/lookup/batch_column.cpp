#include "lookup/batch_column.h"

#include <algorithm>
#include <cctype>

#include "lookup/lookup_session.h"

namespace pomaret {

namespace {

// A postal code or a prefecture's listing resolves too, but names no street: only a town, an
// office or a municipality of a named municipality or prefecture makes a text an address.
bool ResolvesAsAddress(const std::string& utf8, LookupSession& session) {
  // An address in Japanese holds some character beyond ASCII; codes, names in Latin letters and
  // numbers are spared a search.
  if (std::all_of(utf8.begin(), utf8.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return false;
  }
  std::string cp932, problem;
  if (!QueryTextFromUtf8(utf8, cp932, problem)) return false;
  const LookupQuery query = LookupQuery::DroppedText(cp932);
  if (query.Text().empty()) return false;
  const Answer answer = session.Ask(query, cp932, AnswerRows::Good);
  if (answer.rows.empty() || answer.rows.front().code.empty()) return false;
  // A bare word can be a town's name somewhere in the country (住所 is one): an address names
  // its prefecture or municipality.
  const AddressResolution& r = answer.resolution;
  if (r.prefecture.empty() && r.municipality.empty()) return false;
  switch (r.kind) {
    case MatchKind::ExactTown:
    case MatchKind::TownByNote:
    case MatchKind::ShortenedTown:
    case MatchKind::Reading:
    case MatchKind::MunicipalityOnly:
    case MatchKind::Office:
    case MatchKind::OfficeNamed:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool NamesAddress(const std::string& header) {
  for (const char* word : {"住所", "所在地", "所在", "アドレス"}) {
    if (header.find(word) != std::string::npos) return true;
  }
  std::string lower = header;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("address") != std::string::npos;
}

BatchColumnGuess GuessAddressColumn(const std::vector<std::vector<std::string>>& rows,
                                    LookupSession& session, const bool* header) {
  BatchColumnGuess guess;
  if (rows.empty()) return guess;
  std::size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.size());
  // resolved[r][c]: whether record r's field c resolves.
  std::vector<std::vector<bool>> resolved(rows.size(), std::vector<bool>(width, false));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      resolved[r][c] = ResolvesAsAddress(rows[r][c], session);
    }
  }
  guess.header = header ? *header
                        : std::none_of(resolved.front().begin(), resolved.front().end(),
                                       [](bool b) { return b; });
  std::vector<std::size_t> score(width, 0);
  for (std::size_t r = guess.header ? 1 : 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < width; ++c) score[c] += resolved[r][c];
  }
  auto named = [&](std::size_t c) {
    return guess.header && c < rows.front().size() && NamesAddress(rows.front()[c]);
  };
  // The most resolving column; among equals one whose header names an address, then the first.
  for (std::size_t c = 1; c < width; ++c) {
    const std::size_t best = guess.column;
    if (score[c] > score[best] || (score[c] == score[best] && named(c) && !named(best))) {
      guess.column = c;
    }
  }
  guess.byContent = width > 0 && score[guess.column] > 0;
  return guess;
}

}  // namespace pomaret
