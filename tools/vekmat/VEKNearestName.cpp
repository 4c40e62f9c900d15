/*
 * Finds a spelling suggestion by measuring the edit distance from the given name to each known one
 * and keeping the smallest within the limits.
 */
#include "VEKNearestName.h"

#include <algorithm>
#include <cctype>

std::size_t VEKNearestName::Distance(const std::string& iFrom, const std::string& iTo) {
  const auto lower = [](char iChar) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(iChar)));
  };
  // One row of the edit-distance table at a time.
  std::vector<std::size_t> row(iTo.size() + 1);
  for (std::size_t j = 0; j <= iTo.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= iFrom.size(); ++i) {
    // Holds the previous row's entry for j - 1, which the single row has overwritten by the time
    // the substitution needs it.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= iTo.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t substitution =
          diagonal + (lower(iFrom[i - 1]) == lower(iTo[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, substitution});
      diagonal = above;
    }
  }
  return row[iTo.size()];
}

std::string VEKNearestName::Find(const std::string& iName, const std::vector<std::string>& iKnown) {
  constexpr std::size_t kMostEdits = 3;
  std::string nearest;
  std::size_t best = kMostEdits + 1;
  for (const std::string& known : iKnown) {
    if (known == iName) continue;
    const std::size_t distance = Distance(iName, known);
    // Six letters allow one edit (3 < 6) but not two (6 < 6 fails); three edits need ten. The
    // strict comparison with best keeps the earlier of equals.
    if (distance < best && distance * 3 < iName.size()) {
      best = distance;
      nearest = known;
    }
  }
  return nearest;
}
