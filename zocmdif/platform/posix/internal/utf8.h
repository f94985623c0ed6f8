#pragma once

#include <string>
#include <string_view>

namespace zo::posix {

// What is not a character becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);

}  // namespace zo::posix
