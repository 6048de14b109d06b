#include "catalogue/RecordNumber.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "catalogue/ModRecord.h"

namespace kestavel {

std::optional<std::int64_t> RecordNumberOfReal(double number) {
    // Outside these bounds no whole number near it is a record number, and a NaN fails both
    // tests; within them the whole number converts without loss.
    if (!(number >= 1 - kNumberTolerance &&
          number <= static_cast<double>(kLargestRecordNumber) + kNumberTolerance)) {
        return std::nullopt;
    }
    const double whole = std::round(number);
    if (std::fabs(number - whole) > kNumberTolerance) return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

int RecordNumberOf(const CatalogueText& numberCell) {
    errno = 0;
    const long number = std::strtol(numberCell.bytes().c_str(), nullptr, 10);
    if (errno != 0 || number < 0 || number > kLargestRecordNumber) return 0;
    return static_cast<int>(number);
}

}  // namespace kestavel
