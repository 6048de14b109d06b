#include "catalogue/ListShape.h"

namespace kestavel {

int RecordRows::rowOf(int n) {
    const std::string number = std::to_string(n);
    // Most lists show the records in stored order, record n in row n − 1.
    const int guess = n - 1;
    if (guess >= 0 && guess < list_.rowCount() &&
        list_.cell(guess, kNumberColumn).view() == number) {
        return guess;
    }
    if (!mapped_ || version_ != list_.rowsVersion()) {
        rows_.clear();
        for (int row = 0; row < list_.rowCount(); ++row) {
            rows_.emplace(list_.cell(row, kNumberColumn).bytes(), row);
        }
        version_ = list_.rowsVersion();
        mapped_ = true;
    }
    const auto found = rows_.find(number);
    return found == rows_.end() ? -1 : found->second;
}

}  // namespace kestavel
