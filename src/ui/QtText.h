/*
 * Converts text between the program's UTF-8 strings, GB18030 catalogue text and Qt's QString, and
 * between the commands' "\r\n" line ends and Qt's "\n".
 */
#pragma once

#include <QString>

#include <string>
#include <string_view>

#include "platform/Gb18030.h"

namespace kestavel {

inline QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline QString ToQString(const CatalogueText& text) {
    return ToQString(Gb18030ToUtf8(text));
}
inline std::string ToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// The commands end lines with "\r\n"; Qt's text boxes break them with "\n".
inline QString FromCrLf(std::string_view text) {
    QString converted = ToQString(text);
    converted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return converted;
}
// Turns each "\n" from a text box into "\r\n", the reverse of FromCrLf: "a\nb" becomes "a\r\nb".
inline std::string ToCrLf(const QString& text) {
    QString converted = text;
    converted.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return ToUtf8(converted);
}

}  // namespace kestavel
