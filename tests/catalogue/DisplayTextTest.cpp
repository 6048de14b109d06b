/*
 * Checks DisplayText for each kind of FieldValue by converting its GB18030 result to UTF-8 and
 * comparing it with the expected text.
 */
#include "catalogue/DisplayText.h"

#include <gtest/gtest.h>

#include "platform/Gb18030.h"

namespace kestavel {
namespace {

TEST(DisplayText, WritesEveryKindOfValue) {
    struct Case {
        FieldValue value;
        std::string shown;
    };
    using Date = std::optional<LocalDateTime>;
    // Dates drop trailing zero parts. Seconds show only when they are non-zero, minutes when
    // minutes or seconds are non-zero (so 14:00:09 shows 0分), and the hour when any time part is
    // non-zero (so 0:05 shows 0时). An empty date shows as empty text.
    const Case cases[] = {
        {std::int64_t{7}, "7"},
        {std::int64_t{0}, "0"},
        {CatalogueText::fromAscii("Road Signs"), "Road Signs"},
        {true, "真"},
        {false, "假"},
        {Date(LocalDateTime{2015, 10, 3, 14, 5, 0}), "2015年10月3日14时5分"},
        {Date(LocalDateTime{2015, 10, 3, 14, 0, 9}), "2015年10月3日14时0分9秒"},
        {Date(LocalDateTime{2015, 10, 3, 14, 5, 9}), "2015年10月3日14时5分9秒"},
        {Date(LocalDateTime{2015, 10, 3, 14, 0, 0}), "2015年10月3日14时"},
        {Date(LocalDateTime{2015, 10, 3, 0, 5, 0}), "2015年10月3日0时5分"},
        {Date(LocalDateTime{2015, 10, 3, 0, 0, 0}), "2015年10月3日"},
        {Date(), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Gb18030ToUtf8(DisplayText(c.value)), c.shown);
}

}  // namespace
}  // namespace kestavel
