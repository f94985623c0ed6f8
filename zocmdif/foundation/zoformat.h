// printf-style formatting that gives the same text on every platform and in every locale.
//
// Formats have their Windows meaning: %s and %c take the format's own character type, %S the other one,
// %hs always 8-bit and %ls always wide text; %ld is 32 bits and %lld or %I64d 64. The decimal sign is a
// point.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "zocmdif/platform/export.h"

namespace zo {

/// Formats into `out` without allocating, cuts what does not fit and terminates the text.
/// Returns the length that the whole text has, so the text was cut if that is `out.size()` or more.
ZO_API std::size_t FormatTo(std::span<wchar_t> out, const wchar_t* format, ...);
ZO_API std::size_t FormatTo(std::span<char> out, const char* format, ...);
ZO_API std::size_t VFormatTo(std::span<wchar_t> out, const wchar_t* format, va_list args);
ZO_API std::size_t VFormatTo(std::span<char> out, const char* format, va_list args);

/// The whole text, however long.
ZO_API std::wstring Format(const wchar_t* format, ...);
ZO_API std::string Format(const char* format, ...);

/// Reads numbers separated by white space. Stops at the first one that is missing and leaves the rest as
/// they were; true when all were read. A null text holds none.
ZO_API bool ScanFloats(const char* text, std::span<float> values);
ZO_API bool ScanFloats(const wchar_t* text, std::span<float> values);

/// Reads a decimal integer after any white space and gives the text behind it, or null when there is none.
ZO_API const char* ScanInt(const char* text, int& value);

/// A pointer or handle as the argument of a %x.
inline unsigned Low32(const void* pointer) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(pointer));
}

}  // namespace zo
