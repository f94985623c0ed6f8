/*
 * Turns printf formats and their arguments into text, and text back into numbers, through
 * std::to_chars and std::from_chars, which know no locale. The variadic functions pass a va_list
 * to a Formatter, which walks the format once, parses each conversion and takes its arguments in
 * order. All output ends in one function that stores what fits and counts everything. Format
 * relies on that count: a first run over an empty span measures the text and a second one fills
 * it. The scanning functions hand a text pointer from number to number, and a null pointer carries
 * a failure on to the end.
 */
#include "zocmdif/foundation/zoformat.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>

#include "zocmdif/foundation/zoformatcheck.h"

namespace zo {
namespace {

// Differs from a precision of 0, which cuts a string to nothing. Being negative, it never equals a
// length in PutString and never asks for zeros in PutInteger.
constexpr int kNoPrecision = -1;
constexpr int kDefaultFloatPrecision = 6;
constexpr int kMaxFloatPrecision = 200;
// At the largest precision %f needs up to 309 + 1 + 200 = 510 characters, which fits in these 520.
constexpr std::size_t kFloatDigits = 320 + kMaxFloatPrecision;  // The largest double has 309 whole digits.
// Limits widths and precisions alike. It keeps the sums of lengths in int, and also the step in
// ParseCount, whose largest result before the limit is 65536 * 10 + 9.
constexpr int kMaxWidth = 1 << 16;

using format_check::Size;

/// Everything from a '%' up to its conversion letter.
struct Conversion {
    bool alignLeft = false;
    bool zeroFill = false;
    bool alternate = false;
    std::string_view positiveSign;
    int width = 0;
    int precision = kNoPrecision;
    Size size = Size::kDefault;
    // Stays 0 when the format ends before its conversion letter; Convert then writes nothing.
    char letter = 0;

    bool UpperCase() const { return letter >= 'A' && letter <= 'Z'; }
};

template <class To, class From>
To ConvertChar(From c) {
    // Going through the unsigned type prevents sign extension: the char 0xE9 becomes the wide
    // character 0xE9 and not 0xFFE9. In the other direction a code above 0xFF has no 8-bit form
    // and becomes a question mark.
    const auto code = std::bit_cast<std::make_unsigned_t<From>>(c);
    return sizeof(To) == 1 && code > 0xFF ? To{'?'} : static_cast<To>(code);
}

char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Serves for one Run, which uses up the format pointer and the arguments. It works on its own copy
// of the va_list, so the caller's list can start a second Formatter; it cannot be copied, because
// its destructor ends that list.
template <class Char>
class Formatter {
public:
    Formatter(std::span<Char> out, const Char* format, va_list args) : m_out(out), m_next(format) {
        va_copy(m_args, args);
    }
    Formatter(const Formatter&) = delete;
    Formatter& operator=(const Formatter&) = delete;
    ~Formatter() { va_end(m_args); }

    std::size_t Run() {
        while (m_next && *m_next) {
            if (Take('%')) {
                Convert(ParseConversion());
            } else {
                Put(*m_next++);
            }
        }
        // Cut text loses its last stored character to the terminator: with 4 elements and a length
        // of 6 the zero goes to index 3, and 6 is returned. An empty span is not written to at
        // all.
        if (!m_out.empty()) m_out[std::min(m_length, m_out.size() - 1)] = 0;
        return m_length;
    }

private:
    bool Take(char c) {
        if (*m_next != static_cast<Char>(c)) return false;
        ++m_next;
        return true;
    }

    Conversion ParseConversion() {
        Conversion c;
        while (ParseFlag(c)) continue;
        c.width = ParseCount();
        // Only a * argument can be negative here, since a minus in the format was already taken as
        // a flag. A width of -8 means 8, aligned left.
        if (c.width < 0) {
            c.alignLeft = true;
            c.width = -c.width;
        }
        // A point without digits means precision 0, and a negative * argument means none was
        // given.
        if (Take('.')) c.precision = std::max(ParseCount(), kNoPrecision);
        c.size = format_check::TakeSize(m_next);
        if (*m_next) c.letter = ConvertChar<char>(*m_next++);
        return c;
    }

    bool ParseFlag(Conversion& c) {
        switch (*m_next) {
            case '-': c.alignLeft = true; break;
            case '0': c.zeroFill = true; break;
            case '#': c.alternate = true; break;
            case '+': c.positiveSign = "+"; break;
            // A plus wins over a space in either order: it replaces the space, but a space does
            // not replace it.
            case ' ': c.positiveSign = c.positiveSign.empty() ? " " : c.positiveSign; break;
            default: return false;
        }
        ++m_next;
        return true;
    }

    int ParseCount() {
        // The limits are applied before ParseConversion negates the width, so even the smallest
        // int can be negated.
        if (Take('*')) return std::clamp(va_arg(m_args, int), -kMaxWidth, kMaxWidth);
        int count = 0;
        while (*m_next >= '0' && *m_next <= '9') count = std::min(count * 10 + (*m_next++ - '0'), kMaxWidth);
        return count;
    }

    void Convert(const Conversion& c) {
        switch (c.letter) {
            case 'd':
            case 'i': return PutSigned(c);
            case 'u': return PutInteger(c, "", NextUnsigned(c.size), 10);
            case 'o': return PutOctal(c);
            case 'x':
            case 'X': return PutHex(c);
            case 'p': return PutPointer(c);
            case 'f':
            case 'F': return PutFloat(c, std::chars_format::fixed);
            case 'e':
            case 'E': return PutFloat(c, std::chars_format::scientific);
            case 'g':
            case 'G': return PutFloat(c, std::chars_format::general);
            case 'c':
            case 'C': return TakesWide(c) ? PutChar<wchar_t>(c) : PutChar<char>(c);
            case 's':
            case 'S': return TakesWide(c) ? PutString<wchar_t>(c) : PutString<char>(c);
            case 0: return;
            // An unknown letter is written as it is and takes no argument. This is also how %%
            // becomes a single percent sign.
            default: return Put(c.letter);
        }
    }

    static bool TakesWide(const Conversion& c) {
        return format_check::TakesWide<Char>(c.size, c.UpperCase());
    }

    unsigned long long NextUnsigned(Size size) {
        if (size == Size::kLongLong) return va_arg(m_args, unsigned long long);
        const unsigned value = va_arg(m_args, unsigned);
        // Smaller types arrive promoted to int, so the extra bits are removed here: %hhx of -1
        // gives ff.
        return size == Size::kChar ? value & 0xFF : size == Size::kShort ? value & 0xFFFF : value;
    }

    long long NextSigned(Size size) {
        if (size == Size::kLongLong) return va_arg(m_args, long long);
        const int value = va_arg(m_args, int);
        // The cast brings back the sign of the small type: %hhd of 200 gives -56.
        if (size == Size::kChar) return static_cast<std::int8_t>(value);
        return size == Size::kShort ? static_cast<std::int16_t>(value) : value;
    }

    void PutSigned(const Conversion& c) {
        const long long value = NextSigned(c.size);
        const auto bits = static_cast<unsigned long long>(value);
        // The magnitude is formed in unsigned arithmetic, because negating the smallest long long
        // would overflow.
        PutInteger(c, value < 0 ? "-" : c.positiveSign, value < 0 ? 0 - bits : bits, 10);
    }

    void PutHex(const Conversion& c) {
        const unsigned long long value = NextUnsigned(c.size);
        PutInteger(c, c.alternate && value != 0 ? "0x" : "", value, 16);
    }

    /// The alternate form begins with a zero, unless the digits that the precision asks for already do.
    void PutOctal(const Conversion& c) {
        const unsigned long long value = NextUnsigned(c.size);
        // An octal digit holds three bits, rounded up: 8 needs 4 bits and so 2 digits, "10". With
        // %#o it gets the prefix and becomes "010"; with %#.3o the precision already supplies that
        // zero.
        const int digits = value == 0 ? 1 : (static_cast<int>(std::bit_width(value)) + 2) / 3;
        const bool leadsWithZero = value == 0 ? c.precision != 0 : c.precision > digits;
        PutInteger(c, c.alternate && !leadsWithZero ? "0" : "", value, 8);
    }

    void PutPointer(Conversion c) {
        // The letter makes the digits capitals, and the precision pads them to the full size of a
        // pointer, 16 digits where pointers have 64 bits.
        c.letter = 'X';
        c.precision = 2 * sizeof(void*);
        PutInteger(c, "", reinterpret_cast<std::uintptr_t>(va_arg(m_args, const void*)), 16);
    }

    void PutInteger(Conversion c, std::string_view prefix, unsigned long long value, int base) {
        // The longest case is 64 bits in octal, which takes 22 digits.
        char text[24];
        std::string_view digits(text, std::to_chars(text, std::end(text), value, base).ptr);
        if (c.precision == 0 && value == 0) digits = "";
        // A precision switches off the 0 flag, as in C, so %08.3d of 5 is padded with spaces to "
        // 005".
        if (c.precision != kNoPrecision) c.zeroFill = false;
        PutNumber(c, prefix, std::max(c.precision - static_cast<int>(digits.size()), 0), digits);
    }

    void PutFloat(Conversion c, std::chars_format style) {
        const double value = va_arg(m_args, double);
        int precision =
            c.precision == kNoPrecision ? kDefaultFloatPrecision : std::min(c.precision, kMaxFloatPrecision);
        // Infinities and NaNs are words, which take neither leading zeros nor a decimal point.
        if (!std::isfinite(value)) {
            c.zeroFill = false;
            c.alternate = false;
        } else if (c.alternate && style == std::chars_format::general) {
            // %#g keeps its trailing zeros, so it is the %e or %f that %g chooses, with as many digits.
            precision = std::max(precision, 1);
            // The exponent is taken after rounding, as it can grow: 9.9996 with precision 4 rounds
            // to 1.000e+01, so the exponent is 1, two decimals remain and the result is "10.00".
            const int exponent = DecimalExponent(std::fabs(value), precision - 1);
            const bool fixed = precision > exponent && exponent >= -4;
            style = fixed ? std::chars_format::fixed : std::chars_format::scientific;
            precision -= fixed ? exponent + 1 : 1;
        }
        // One element more than the digits need, kept back from to_chars for the point that may be
        // inserted below.
        char text[kFloatDigits + 1];
        char* end = std::to_chars(text, std::end(text) - 1, std::fabs(value), style, precision).ptr;
        // %#.0f of 3 becomes "3." and %#.0e becomes "3.e+00".
        if (c.alternate && std::find(text, end, '.') == end) {
            // The alternate form always has a decimal point, which comes before any exponent.
            char* const point = std::find(text, end, 'e');
            std::move_backward(point, end, end + 1);
            *point = '.';
            ++end;
        }
        // The digits come from the absolute value, so the sign is added here; signbit also finds
        // the minus of -0.0, which a comparison with 0 would miss.
        PutNumber(c, std::signbit(value) ? "-" : c.positiveSign, 0, {text, end});
    }

    /// The power of ten of the first digit that %e shows with this precision.
    static int DecimalExponent(double magnitude, int precision) {
        // The magnitude must be finite, as PutFloat has checked: "inf" has no exponent to find,
        // and the search would run past the end.
        char text[kFloatDigits];
        const char* const end =
            std::to_chars(text, std::end(text), magnitude, std::chars_format::scientific, precision).ptr;
        // The exponent has a sign, and from_chars takes only a minus.
        const char* const sign = std::find(static_cast<const char*>(text), end, 'e') + 1;
        int exponent = 0;
        std::from_chars(sign + (*sign == '+'), end, exponent);
        return exponent;
    }

    void PutNumber(const Conversion& c, std::string_view prefix, int zeros, std::string_view digits) {
        const int length = static_cast<int>(prefix.size() + digits.size());
        // The fill goes between sign and digits and counts towards the length, so no spaces
        // follow: %06d of -42 has length 3, gets 3 zeros and becomes "-00042". Left alignment
        // overrides it.
        if (c.zeroFill && !c.alignLeft) zeros = std::max(zeros, c.width - length);
        const auto putInCase = [&](std::string_view text) {
            for (const char letter : text) Put(c.UpperCase() ? ToUpper(letter) : letter);
        };
        PutAligned(c, length + zeros, [&] {
            putInCase(prefix);
            Repeat('0', zeros);
            putInCase(digits);
        });
    }

    template <class From>
    void PutChar(const Conversion& c) {
        // A char or wchar_t argument is read as int. A zero character is written and counted like
        // any other.
        const auto letter = static_cast<From>(va_arg(m_args, int));
        PutAligned(c, 1, [&] { Put(letter); });
    }

    template <class From>
    void PutString(const Conversion& c) {
        static constexpr From kNull[] = {'(', 'n', 'u', 'l', 'l', ')', 0};
        const From* text = va_arg(m_args, const From*);
        // A null text prints as "(null)", which a precision cuts too: %.3s gives "(nu".
        if (!text) text = kNull;
        // With a precision the text need not be terminated, so nothing past it may be read.
        int length = 0;
        while (length != c.precision && text[length]) ++length;
        PutAligned(c, length, [&] { std::for_each_n(text, length, [this](From letter) { Put(letter); }); });
    }

    // The length must be the exact number of characters that the body writes. When it exceeds the
    // width, the count for Repeat is negative and no space is written.
    template <class Body>
    void PutAligned(const Conversion& c, int length, const Body& body) {
        if (!c.alignLeft) Repeat(' ', c.width - length);
        body();
        if (c.alignLeft) Repeat(' ', c.width - length);
    }

    void Repeat(char letter, int count) {
        for (int i = 0; i < count; ++i) Put(letter);
    }

    template <class From>
    void Put(From letter) {
        // Characters beyond the span are dropped but still counted, which gives Run the length of
        // the whole text.
        if (m_length < m_out.size()) m_out[m_length] = ConvertChar<Char>(letter);
        ++m_length;
    }

    std::span<Char> m_out;
    std::size_t m_length = 0;
    const Char* m_next;
    va_list m_args;
};

template <class Char>
std::basic_string<Char> FormatWhole(const Char* format, va_list args) {
    std::basic_string<Char> text(Formatter<Char>({}, format, args).Run(), 0);
    // The extra element is the string's own terminator, which Run overwrites with the same zero.
    // Without it the last character would be lost.
    Formatter<Char>({text.data(), text.size() + 1}, format, args).Run();
    return text;
}

/// Whether a number too large or too small for its type is the large kind: whether, once the exponent has
/// moved it, its first significant digit stands before the decimal point.
bool IsLarge(std::string_view number) {
    const std::size_t mark = std::min(number.find_first_of("eE"), number.size());
    const std::string_view mantissa = number.substr(0, mark);
    const auto point = static_cast<long long>(std::min(mantissa.find('.'), mantissa.size()));
    const auto first = static_cast<long long>(mantissa.find_first_not_of("-0."));
    long long exponent = 0;
    if (mark < number.size()) {
        std::string_view digits = number.substr(mark + 1);
        if (digits.starts_with('+')) digits.remove_prefix(1);
        const char* const end = digits.data() + digits.size();
        // An exponent too long even for long long is decided by its sign alone.
        if (std::from_chars(digits.data(), end, exponent).ec != std::errc{}) return !digits.starts_with('-');
    }
    // The power of ten of the first significant digit: 3 for "1234e400" and -3 for "0.001e-400".
    // The number is large when this and the exponent add up to 0 or more.
    const long long power = first < point ? point - first - 1 : point - first;
    return exponent >= -power;
}

/// The text behind the number, or null when the text is null or does not begin with one. A float beyond
/// the range of its type is an infinity or a zero, as the C library reads it.
template <class Number>
const char* ScanNumber(const char* text, Number& value) {
    if (!text) return nullptr;
    text += std::strspn(text, " \t\n\v\f\r");
    // from_chars accepts no plus, so it is skipped, but not before a minus: "+-5" must stay an
    // error.
    if (text[0] == '+' && text[1] != '-') ++text;
    const auto [next, failure] = std::from_chars(text, text + std::strlen(text), value);
    // Only floats get a substitute. An integer out of range counts as missing and leaves the value
    // unchanged.
    if constexpr (std::is_floating_point_v<Number>) {
        if (failure == std::errc::result_out_of_range) {
            const Number magnitude = IsLarge({text, next}) ? std::numeric_limits<Number>::infinity() : 0;
            // The sign is kept for zeros too, so -1e-60 read as a float becomes -0.0.
            value = std::copysign(magnitude, Number{text[0] == '-' ? -1.0F : 1.0F});
            return next;
        }
    }
    return failure == std::errc{} ? next : nullptr;
}

}  // namespace

std::size_t VFormatTo(std::span<wchar_t> out, const wchar_t* format, va_list args) {
    return Formatter<wchar_t>(out, format, args).Run();
}

std::size_t VFormatTo(std::span<char> out, const char* format, va_list args) {
    return Formatter<char>(out, format, args).Run();
}

std::size_t FormatTo(std::span<wchar_t> out, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    const std::size_t length = VFormatTo(out, format, args);
    va_end(args);
    return length;
}

std::size_t FormatTo(std::span<char> out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::size_t length = VFormatTo(out, format, args);
    va_end(args);
    return length;
}

std::wstring Format(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring text = FormatWhole(format, args);
    va_end(args);
    return text;
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatWhole(format, args);
    va_end(args);
    return text;
}

bool ScanFloats(const char* text, std::span<float> values) {
    // After a failure text is null, and the remaining calls return without touching their values:
    // "1.5 2" read into three floats sets two and gives false.
    for (float& value : values) text = ScanNumber(text, value);
    return text != nullptr;
}

bool ScanFloats(const wchar_t* text, std::span<float> values) {
    // The null test comes first because Format would turn null into the text "(null)". Wide
    // characters above 0xFF become question marks, which end a number.
    return text && ScanFloats(Format("%ls", text).c_str(), values);
}

const char* ScanInt(const char* text, int& value) { return ScanNumber(text, value); }

}  // namespace zo
