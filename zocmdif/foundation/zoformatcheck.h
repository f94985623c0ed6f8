// Formats that the compiler checks against their arguments.
//
// The formatter of zoformat.h reads each argument as its conversion says, whatever was passed, so a type of
// another size reads the wrong bytes. A `BasicFormatOf` compiles only where every argument fits, by the
// formatter's grammar (flags, width and precision with *, size prefix, letter):
//   %d %i %u %o %x %X %c %C, also with h, hh, l or w, and a * width or precision: integers and unscoped
//     enumerations of at most 4 bytes, so `unsigned long` and DWORD fit on Windows only;
//   the same letters with ll, I64, z, j or t: integers of 8 bytes;
//   %e %f %g and their capitals: float and double;
//   %s %S %hs %ls %ws: a pointer, which may be to const, to the characters that the formatter reads: %hs
//     8-bit, %ls and %ws wide, %s those of the text being made and %S the other ones (the debug output
//     widens an 8-bit format first, so there %s is wide);
//   %p: any pointer.
// The format must be a constant expression, such as a literal. A function that hands a format on takes a
// `BasicFormatOf` itself, so that the check happens where the format is written.
#pragma once

#include <cstddef>
#include <type_traits>

namespace zo {
namespace format_check {

/// The size prefix of a conversion.
enum class Size { kDefault, kChar, kShort, kLong, kLongLong };

/// Takes the size prefix that `next` points at, if there is one. The formatter reads sizes with this too.
template <class Char>
constexpr Size TakeSize(const Char*& next) {
    const auto take = [&next](char c) {
        if (*next != static_cast<Char>(c)) return false;
        ++next;
        return true;
    };
    if (take('h')) return take('h') ? Size::kChar : Size::kShort;
    if (take('l')) return take('l') ? Size::kLongLong : Size::kLong;
    if (take('w')) return Size::kLong;
    if (take('z') || take('j') || take('t')) return Size::kLongLong;
    if (!take('I') || (take('3') && take('2'))) return Size::kDefault;
    if (take('6')) take('4');
    return Size::kLongLong;
}

/// Whether a %c or %s (`upperCase` for %C or %S) of this size reads wide characters, in a text of `Meaning`.
template <class Meaning>
constexpr bool TakesWide(Size size, bool upperCase) {
    if (size != Size::kDefault) return size == Size::kLong;
    return std::is_same_v<Meaning, wchar_t> != upperCase;
}

/// What a conversion reads from the arguments.
enum class Reads { kNothing, kInt32, kInt64, kDouble, kNarrowText, kWideText, kPointer, kEnd };

/// How a format's arguments fit its conversions.
enum class Verdict {
    kFits,
    kArgumentDoesNotFit,
    kMoreArgumentsThanConversions,
    kMoreConversionsThanArguments
};

template <class T>
constexpr bool kIsInteger = std::is_integral_v<T> || (std::is_enum_v<T> && std::is_convertible_v<T, int>);

template <class T, class Char>
constexpr bool kIsTextOf = false;
template <class T, class Char>
constexpr bool kIsTextOf<T*, Char> = std::is_same_v<std::remove_cv_t<T>, Char>;

/// Whether an argument of this type can be read as `reads`.
template <class Argument>
constexpr bool Fits(Reads reads) {
    using T = std::decay_t<Argument>;
    constexpr std::size_t kBytesOf32 = 4;
    constexpr std::size_t kBytesOf64 = 8;
    switch (reads) {
        case Reads::kInt32: return kIsInteger<T> && sizeof(T) <= kBytesOf32;
        case Reads::kInt64: return kIsInteger<T> && sizeof(T) == kBytesOf64;
        case Reads::kDouble: return std::is_same_v<T, float> || std::is_same_v<T, double>;
        case Reads::kNarrowText: return kIsTextOf<T, char>;
        case Reads::kWideText: return kIsTextOf<T, wchar_t>;
        case Reads::kPointer: return std::is_pointer_v<T>;
        default: return false;
    }
}

/// Walks a format as zoformat.cpp does and tells what each argument is read as. `Meaning` is the character
/// type of the text that is formatted in the end.
template <class Meaning, class Char>
class Conversions {
public:
    constexpr explicit Conversions(const Char* format) : m_next(format) {}

    /// What the next argument is read as; `kEnd` once the format has no more conversions.
    constexpr Reads Next() {
        while (m_taken == m_count) {
            if (!m_next || !*m_next) return Reads::kEnd;
            if (Take('%')) {
                ParseConversion();
            } else {
                ++m_next;
            }
        }
        return m_pending[m_taken++];
    }

private:
    constexpr bool Take(char c) {
        if (*m_next != static_cast<Char>(c)) return false;
        ++m_next;
        return true;
    }

    constexpr bool Is(char c) const { return *m_next == static_cast<Char>(c); }

    /// A width and a precision of * come before the value that they shape.
    constexpr void ParseConversion() {
        m_taken = m_count = 0;
        while (Is('-') || Is('0') || Is('#') || Is('+') || Is(' ')) ++m_next;
        ParseCount();
        if (Take('.')) ParseCount();
        const Size size = TakeSize(m_next);
        if (*m_next) Add(ReadsFor(*m_next++, size));
    }

    constexpr void ParseCount() {
        if (Take('*')) return Add(Reads::kInt32);
        while (*m_next >= static_cast<Char>('0') && *m_next <= static_cast<Char>('9')) ++m_next;
    }

    static constexpr Reads ReadsFor(Char letter, Size size) {
        const auto is = [letter](const char* letters) {
            for (; *letters; ++letters) {
                if (letter == static_cast<Char>(*letters)) return true;
            }
            return false;
        };
        if (is("diuoxX")) return size == Size::kLongLong ? Reads::kInt64 : Reads::kInt32;
        if (is("cC")) return Reads::kInt32;
        if (is("eEfFgG")) return Reads::kDouble;
        if (is("p")) return Reads::kPointer;
        if (!is("sS")) return Reads::kNothing;
        const bool upperCase = letter == static_cast<Char>('S');
        return TakesWide<Meaning>(size, upperCase) ? Reads::kWideText : Reads::kNarrowText;
    }

    constexpr void Add(Reads reads) {
        if (reads != Reads::kNothing) m_pending[m_count++] = reads;
    }

    static constexpr int kMostReadsOfAConversion = 3;

    const Char* m_next;
    Reads m_pending[kMostReadsOfAConversion] = {};
    int m_count = 0;
    int m_taken = 0;
};

template <class Argument>
constexpr Verdict JudgeArgument(Reads reads) {
    if (reads == Reads::kEnd) return Verdict::kMoreArgumentsThanConversions;
    return Fits<Argument>(reads) ? Verdict::kFits : Verdict::kArgumentDoesNotFit;
}

/// Whether the arguments fit the conversions of a format that is read as one of `Meaning`, and if not, how.
template <class Meaning, class... Arguments, class Char>
constexpr Verdict Judge(const Char* format) {
    Conversions<Meaning, Char> conversions(format);
    Verdict verdict = Verdict::kFits;
    ((verdict = verdict == Verdict::kFits ? JudgeArgument<Arguments>(conversions.Next()) : verdict), ...);
    if (verdict == Verdict::kFits && conversions.Next() != Reads::kEnd) {
        verdict = Verdict::kMoreConversionsThanArguments;
    }
    return verdict;
}

// Called only when a check fails. They are not constexpr, so the compiler names them in its error.
inline void ArgumentDoesNotFitItsConversion() {}
inline void FormatHasMoreArgumentsThanConversions() {}
inline void FormatHasMoreConversionsThanArguments() {}

}  // namespace format_check

/// A format of `Char` that is read as one of `Meaning`, and whose conversions fit `Arguments`.
template <class Char, class Meaning, class... Arguments>
class BasicFormatOf {
public:
    consteval BasicFormatOf(const Char* format) : m_text(format) {
        using format_check::Verdict;
        switch (format_check::Judge<Meaning, Arguments...>(m_text)) {
            case Verdict::kFits: break;
            case Verdict::kArgumentDoesNotFit: format_check::ArgumentDoesNotFitItsConversion(); break;
            case Verdict::kMoreArgumentsThanConversions:
                format_check::FormatHasMoreArgumentsThanConversions();
                break;
            case Verdict::kMoreConversionsThanArguments:
                format_check::FormatHasMoreConversionsThanArguments();
                break;
        }
    }

    constexpr const Char* Text() const { return m_text; }

private:
    const Char* m_text;
};

/// A format of zoformat.h, read as it is written.
template <class Char, class... Arguments>
using FormatOf = BasicFormatOf<Char, Char, std::type_identity_t<Arguments>...>;

/// A format of the debug output, which widens an 8-bit format before it formats: there, too, %s is wide.
template <class... Arguments>
using DebugFormat = BasicFormatOf<char, wchar_t, std::type_identity_t<Arguments>...>;
template <class... Arguments>
using WideDebugFormat = BasicFormatOf<wchar_t, wchar_t, std::type_identity_t<Arguments>...>;

}  // namespace zo
