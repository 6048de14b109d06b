#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace kestavel {

// Text as the catalogue, the list cells and the item list export hold it: GB18030 bytes, not
// UTF-8. Lengths and offsets count bytes. A distinct type keeps these bytes from being mixed up
// with UTF-8 strings; conversion happens only in Gb18030.h.
class CatalogueText {
  public:
    CatalogueText() = default;
    static CatalogueText fromBytes(std::string bytes) { return CatalogueText(std::move(bytes)); }
    // For text made only of ASCII characters, which read the same in GB18030 and UTF-8.
    static CatalogueText fromAscii(std::string_view ascii) {
        return CatalogueText(std::string(ascii));
    }

    const std::string& bytes() const { return bytes_; }
    std::string_view view() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }

    CatalogueText& operator+=(const CatalogueText& other) {
        bytes_ += other.bytes_;
        return *this;
    }
    friend CatalogueText operator+(CatalogueText left, const CatalogueText& right) {
        left += right;
        return left;
    }
    friend bool operator==(const CatalogueText&, const CatalogueText&) = default;
    friend std::strong_ordering operator<=>(const CatalogueText&, const CatalogueText&) = default;

  private:
    explicit CatalogueText(std::string bytes) : bytes_(std::move(bytes)) {}
    std::string bytes_;
};

}  // namespace kestavel
