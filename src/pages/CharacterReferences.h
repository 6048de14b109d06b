#pragma once

#include <string>
#include <string_view>

namespace kestavel {

// The text with its character references decoded as a browser shows them. UTF-8 in and out.
//
// Named references are those of HTML 4 outside its Greek and mathematical sets (&amp; &lt; &gt;
// &quot; &nbsp; &copy; &eacute; &hellip; &mdash; &euro; &trade; …) and &apos;; numeric ones are
// decimal (&#39;) or hexadecimal (&#x27;), and &#128; to &#159; read as the browser's Windows
// punctuation (&#150; is –). Each needs its closing semicolon. A reference that names no
// character (an unknown name, &#0;, a surrogate, a number beyond U+10FFFF) or lacks its
// semicolon stays as it stands. Time and memory are linear in the text.
std::string DecodeCharacterReferences(std::string_view text);

}  // namespace kestavel
