// The known name nearest to a name that is not known, for "did you mean"
// hints: the smallest edit distance (insertions, deletions, substitutions,
// letter case ignored), when it is small beside the name's length.
//
// Threading: a pure function; safe from any thread.
#ifndef TOOLS_VEKMAT_VEKNEARESTNAME_H
#define TOOLS_VEKMAT_VEKNEARESTNAME_H

#include <string>
#include <vector>

/// The nearest known name.
class VEKNearestName {
 public:
  /// The name of iKnown nearest to iName, or "" when none is near enough to
  /// be a misspelling of it (at most 3 edits, and fewer than a third of the
  /// name's letters). The first of equally near names wins.
  static std::string Find(const std::string& iName, const std::vector<std::string>& iKnown);

  /// The number of single-letter edits from iFrom to iTo, case ignored.
  static std::size_t Distance(const std::string& iFrom, const std::string& iTo);
};

#endif  // TOOLS_VEKMAT_VEKNEARESTNAME_H
