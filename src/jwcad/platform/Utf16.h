// Conversions between UTF-8 (X11, Unix file names) and UTF-16 (the window-system interface).
#pragma once

#include <string>
#include <string_view>

// Invalid or truncated UTF-8 sequences become U+FFFD, one per bad byte.
std::u16string utf16FromUtf8(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string utf8FromUtf16(std::u16string_view text);
// Keeps the first maxUnits UTF-16 units, as a Windows title buffer of maxUnits + 1 units does.
std::u16string firstUnits(std::u16string text, std::size_t maxUnits);
