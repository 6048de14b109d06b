#pragma once

#include <string>
#include <string_view>

#include "platform/CatalogueText.h"

namespace kestavel {

// The cell test of every find. Without fuzzy only byte-for-byte equality counts; with fuzzy the
// search text may occur anywhere in the subject, ASCII letters compared without regard to case
// and every other byte exactly, starting only at character boundaries (never inside a
// double-byte or four-byte character). An empty search text occurs in every non-empty subject and
// in no empty one, so it never matches an empty subject.
bool CellMatch(const CatalogueText& subject, const CatalogueText& searchText, bool fuzzy);

// CellMatch for one search text over many subjects.
class CellMatcher {
  public:
    CellMatcher(const CatalogueText& searchText, bool fuzzy);
    bool matches(const CatalogueText& subject) { return matches(subject.view()); }
    bool matches(std::string_view subject);

  private:
    CatalogueText searchText_;
    bool fuzzy_;
};

}  // namespace kestavel
