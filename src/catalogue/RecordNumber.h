#pragma once

#include <climits>
#include <cstdint>
#include <optional>

#include "platform/CatalogueText.h"

namespace kestavel {

// The largest record number: records are counted in int.
inline constexpr std::int64_t kLargestRecordNumber = INT_MAX;

// Whether a 序号 is one a record can have: a whole number from 1 to kLargestRecordNumber.
constexpr bool IsRecordNumber(std::int64_t number) {
    return number >= 1 && number <= kLargestRecordNumber;
}

// The record number a 序号 stored as a real stands for: the whole number it lies within
// kNumberTolerance of, as the find by 序号 matches it. Nothing when it lies near no whole number or
// near one that is no record number (an infinity or a real beyond every record number included).
std::optional<std::int64_t> RecordNumberOfReal(double number);

// The record a row stands for, read from its 序号 cell: the whole number the cell begins with,
// 0 when it begins with none or the number is out of range.
int RecordNumberOf(const CatalogueText& numberCell);

}  // namespace kestavel
