/*
 * Turns catalogue field values into the GB18030 text that lists and messages show. Numbers become
 * decimal digits. Flags and date parts become Chinese words, converted from UTF-8 once and then
 * reused. DisplayText chooses by the type the value holds and passes dates to DisplayDate, which
 * writes each date part with DisplayNumber.
 */
#include "catalogue/DisplayText.h"

#include <string>

#include "platform/Gb18030.h"

namespace kestavel {
namespace {

struct DateWords {
    CatalogueText year = Utf8ToGb18030("年");
    CatalogueText month = Utf8ToGb18030("月");
    CatalogueText day = Utf8ToGb18030("日");
    CatalogueText hour = Utf8ToGb18030("时");
    CatalogueText minute = Utf8ToGb18030("分");
    CatalogueText second = Utf8ToGb18030("秒");
    CatalogueText yes = Utf8ToGb18030("真");
    CatalogueText no = Utf8ToGb18030("假");
};

const DateWords& Words() {
    // The words are converted on the first call only, and every later call gets the same object.
    static const DateWords words;
    return words;
}

}  // namespace

CatalogueText DisplayNumber(std::int64_t number) {
    return CatalogueText::fromAscii(std::to_string(number));
}

CatalogueText DisplayDate(const LocalDateTime& t) {
    const DateWords& w = Words();
    CatalogueText text = DisplayNumber(t.year) + w.year + DisplayNumber(t.month) + w.month +
                         DisplayNumber(t.day) + w.day;
    // The time is written down to its last nonzero part: 14:05:00 gives 14时5分, 14:00:00 gives 14时,
    // midnight gives the date alone, and 14:00:07 gives 14时0分7秒.
    if (t.second != 0) {
        text += DisplayNumber(t.hour) + w.hour + DisplayNumber(t.minute) + w.minute +
                DisplayNumber(t.second) + w.second;
    } else if (t.minute != 0) {
        text += DisplayNumber(t.hour) + w.hour + DisplayNumber(t.minute) + w.minute;
    } else if (t.hour != 0) {
        text += DisplayNumber(t.hour) + w.hour;
    }
    return text;
}

CatalogueText DisplayText(const FieldValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) return DisplayNumber(*number);
    if (const auto* text = std::get_if<CatalogueText>(&value)) return *text;
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? Words().yes : Words().no;
    // A value that is none of the three types above is read as the optional date, and an empty
    // date shows as empty text.
    const auto& date = std::get<std::optional<LocalDateTime>>(value);
    return date ? DisplayDate(*date) : CatalogueText();
}

}  // namespace kestavel
