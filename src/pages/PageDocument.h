#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/CatalogueText.h"
#include "platform/LocalDateTime.h"

namespace kestavel {

// A page is live when one of its lines holds this marker; otherwise it is dead.
inline constexpr std::string_view kLivePageMarker = "var session_id";
// The workshop's error page for a removed item holds the live marker too these days; a page that
// holds either of these where they can stand is dead whatever else it holds. They stand in the
// page's head and in the place of the item, before its description box: they count only up to
// and with the first line holding the box, after which comes the item's own text (its
// description, its comments), which may quote anything.
inline constexpr std::string_view kErrorTitleMarker = "<title>Steam Community :: Error</title>";
inline constexpr std::string_view kRemovedItemMarker = "There was a problem accessing the item.";
// The item's description box: the description is in the second line after it.
inline constexpr std::string_view kDescriptionMarker = "<div class=\"detailBox altFooter\">";

// The workshop page prefix immediately followed by the 编码, nothing inserted or encoded.
std::string PageAddress(std::string_view pagePrefix, const CatalogueText& code);

// The failure rule: a file of 3 bytes or fewer, or none (a negative size), is a failed download.
constexpr bool IsFailedDownload(std::int64_t size) {
    return size <= 3;
}

// One open PageDocument, read as lines: a line ends at a line feed, a carriage return right
// before it is not part of the line, the last line needs no line feed.
//
// The file is read from its start in blocks, only as far as a search needs, and every byte is
// read from disk once however many searches run; searching a block for a marker finds the first
// line holding it without cutting the block into lines. A line's text is a view that stays
// valid until the next call that may read on (any find, lineAfter or nextLine).
class PageDocument {
  public:
    // A line of the page: where it starts in the page and its length without the line end.
    struct Line {
        std::size_t start = 0;
        std::size_t length = 0;
        std::size_t next = 0;  // where the next line would start: after this line's line feed
        bool last = true;      // no line feed ends it, so no line follows
    };
    struct MarkerHit {
        Line line;
        std::size_t position = 0;  // 1-based position of the marker in the line
    };

    // Nothing when the file cannot be opened for reading (missing, a folder, no permission).
    static std::unique_ptr<PageDocument> open(const std::string& path);
    // A page held in memory, for tests and benchmarks.
    static std::unique_ptr<PageDocument> fromBytes(std::string bytes);
    ~PageDocument();
    PageDocument(const PageDocument&) = delete;
    PageDocument& operator=(const PageDocument&) = delete;

    // The first line of the page that holds the marker (markers found with letters case folded).
    std::optional<MarkerHit> findFirst(std::string_view marker);
    // Markers that count only up to a line: markers[i] with bit i set in `bounded` is looked for
    // only up to and with the first line holding markers[boundary], and counts as missing when
    // it stands only after that line (nowhere bounded when that marker is missing). A bound of
    // zeros bounds none.
    struct Bound {
        std::size_t boundary;
        std::uint32_t bounded;
    };
    // The first line holding each of the markers, found in one pass over the page: hits[i]
    // answers markers[i] as findFirst would (within its bound), and the page is read only as far
    // as the last of them needs (to its end when one is missing).
    void findFirstOfEach(const std::string_view* markers, std::size_t count,
                         std::optional<MarkerHit>* hits, Bound bound = {});
    // The first line after the given one that holds the marker.
    std::optional<MarkerHit> findNextAfter(std::string_view marker, const Line& line);
    // The first line starting at or after byte `from` (a line's start) that holds any of the
    // markers (up to kMaxMarkersAtOnce): one pass for readers that visit every line holding one
    // of several markers, going on from the next line (line.next) while line.last is false. A
    // line is given once however many markers it holds, so such a reader stays linear.
    std::optional<Line> findLineHoldingAny(const std::string_view* markers, std::size_t count,
                                           std::size_t from);
    // Where a marker may stand in a line for findFirstOpening: at its first byte, or after any
    // run of blanks and tabs.
    enum class Indent { None, Blanks };
    // The first line of the page that opens with the marker.
    std::optional<Line> findFirstOpening(std::string_view marker, Indent indent = Indent::None);
    // The line right after the given one; nothing when the given line is the last.
    std::optional<Line> lineAfter(const Line& line);
    std::string_view text(const Line& line) const;

    // Reads the rest of the file at once, for readers that go through the whole page anyway: a
    // page not read yet then costs one read.
    void readToEnd();
    // For readers of markup that may run over many lines: the bytes read so far from the page's
    // start, valid until the page reads on, and reading on by the next block (as large as all
    // read before it); false once the page has ended.
    std::string_view textRead() const { return std::string_view(data(), size_); }
    bool readOn() { return readMore(); }

    // Sequential reading from the page's start, for readers that walk every line.
    bool nextLine(std::string_view& line);
    void rewind() { cursor_ = 0; }

    // Bytes read from the file so far.
    std::size_t bytesRead() const { return size_; }
    // Bytes walked to find where the lines of hits begin and end, since the page was opened: a
    // reader that looks at each line a bounded number of times keeps it within a small multiple
    // of the page's size, however many markers a line holds.
    std::size_t lineBytesWalked() const { return lineBytesWalked_; }
    // The file's last write as it was when opened, in local time; nothing for a page held in
    // memory.
    std::optional<LocalDateTime> lastWriteTime() const;

  private:
    PageDocument() = default;
    // Reads the next block (all the file holds beyond what was read, when asked or after the
    // first block); false when the file has ended.
    bool readMore(bool toEnd = false);
    // Makes sure the line that starts at this offset is complete in the buffer; false when no
    // line starts there.
    bool completeLineAt(std::size_t start);
    Line lineAround(std::size_t offset);
    // The hit of a marker found at this offset of the page.
    MarkerHit hitAt(std::size_t offset);
    // The first line starting at or after this offset (a line's start) that holds the marker.
    std::optional<MarkerHit> findFrom(std::string_view marker, std::size_t from);

    void reserve(std::size_t capacity);
    const char* data() const { return data_.get(); }

    int file_ = -1;
    std::optional<std::time_t> modified_;
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t complete_ = 0;  // bytes up to and with the last line feed read (all once ended)
    bool ended_ = false;
    std::size_t cursor_ = 0;
    std::size_t lineBytesWalked_ = 0;
};

// The live rule's search: its markers, in this order, looked for in one pass under
// kLiveSearchBound; a reader may add markers of its own after them to the same pass.
enum LiveSearchSlot : std::size_t {
    kLiveSlot,
    kDescriptionSlot,
    kErrorTitleSlot,
    kRemovedItemSlot,
    kLiveSearchSlots
};
inline constexpr std::string_view kLiveSearchMarkers[kLiveSearchSlots] = {
    kLivePageMarker, kDescriptionMarker, kErrorTitleMarker, kRemovedItemMarker};
inline constexpr PageDocument::Bound kLiveSearchBound{
    kDescriptionSlot, (1u << kErrorTitleSlot) | (1u << kRemovedItemSlot)};

// The live rule on what that search found (hits[slot] for each slot above): the live marker, and
// neither removed-item form where it can stand.
bool IsLiveByHits(const std::optional<PageDocument::MarkerHit>* hits);

// Whether the page is live, by the live rule's search.
bool IsLivePage(PageDocument& page);
// The same for the page file at `path`; a file that cannot be read counts as dead.
bool IsLivePageFile(const std::string& path);

}  // namespace kestavel
