#pragma once
// Texts from servers made fit for a label: at most a number of characters, always valid UTF-8.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ads {

// Keeps the first maxChars characters (code points) of the text and ends it with "…" when some
// were cut. Bytes that are not valid UTF-8 become U+FFFD, so a label never sees a broken sequence.
std::string clipText(std::string_view text, size_t maxChars);

// The text as one line no wider than maxWidth by `width` (a label's measure): bytes that are not
// valid UTF-8 become U+FFFD and control characters (line breaks among them) spaces; a text that
// is still too wide keeps as many whole characters as fit before "…".
std::string fitOneLine(std::string_view text, float maxWidth,
                       const std::function<float(std::string_view)>& width);

}  // namespace ads
