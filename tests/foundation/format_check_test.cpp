// The compile-time check of formats against their arguments. Every case is a static_assert, so a wrong
// verdict stops the build of either system. A type's size is asked with sizeof, where the systems differ.
#include "zocmdif/foundation/zoformatcheck.h"

#include <cstddef>
#include <cstdint>

namespace zo::test {
namespace {

using format_check::Judge;
using format_check::Verdict;

constexpr Verdict kFits = Verdict::kFits;
constexpr Verdict kMisfit = Verdict::kArgumentDoesNotFit;
constexpr Verdict kTooManyArguments = Verdict::kMoreArgumentsThanConversions;
constexpr Verdict kTooFewArguments = Verdict::kMoreConversionsThanArguments;

/// 32-bit conversions take `long` only where it has 4 bytes.
constexpr Verdict kLongIn32 = sizeof(long) == 4 ? kFits : kMisfit;

// An 8-bit format of the debug output, which widens it first; one of zo::Format; a wide one.
template <class... Args>
constexpr Verdict Debug(const char* format) {
    return Judge<wchar_t, Args...>(format);
}
template <class... Args>
constexpr Verdict Narrow(const char* format) {
    return Judge<char, Args...>(format);
}
template <class... Args>
constexpr Verdict Wide(const wchar_t* format) {
    return Judge<wchar_t, Args...>(format);
}

enum Unscoped { kUnscoped };
enum class Scoped { kScoped };
enum Wide64 : std::uint64_t { kWide64 };

// 32-bit conversions, whatever their size prefix.
static_assert(Debug<int, unsigned, short, signed char, bool, Unscoped>("%d %u %hd %hhx %c %X") == kFits);
static_assert(Debug<unsigned, int, wchar_t, char>("%ld %wx %C %I32u") == kFits);
static_assert(Debug<unsigned long>("%d") == kLongIn32);
static_assert(Debug<long>("%ld") == kLongIn32);
static_assert(Debug<std::size_t>("%u") == kMisfit);
static_assert(Debug<long long>("%I32d") == kMisfit);
static_assert(Debug<Scoped>("%d") == kMisfit);
static_assert(Debug<double>("%d") == kMisfit);
static_assert(Debug<const int*>("%x") == kMisfit);

// 64-bit conversions.
static_assert(Debug<long long, std::uint64_t, std::size_t, std::ptrdiff_t>("%lld %I64x %zu %td") == kFits);
static_assert(Debug<std::intmax_t, unsigned long long, Wide64>("%jd %Ix %llu") == kFits);
static_assert(Debug<int>("%lld") == kMisfit);
static_assert(Debug<unsigned>("%zu") == kMisfit);

// Floats.
static_assert(Debug<float, double, double>("%f %-8.3e %G") == kFits);
static_assert(Debug<int>("%f") == kMisfit);
static_assert(Debug<long double>("%g") == kMisfit);

// A * width or precision reads an int before the value.
static_assert(Narrow<int, int, double>("%*.*f") == kFits);
static_assert(Narrow<int, double, double>("%-*.*f") == kMisfit);
static_assert(Narrow<double>("%.*f") == kMisfit);
static_assert(Narrow<int>("%*d") == kTooFewArguments);

// Texts: the debug output's %s is wide; zo::Format's is its own.
static_assert(Debug<const wchar_t*, wchar_t*, const char*, char*>("%s %ls %hs %S") == kFits);
static_assert(Debug<const char*>("%s") == kMisfit);
static_assert(Debug<const wchar_t*>("%hs") == kMisfit);
static_assert(Narrow<const char*, const wchar_t*, const wchar_t*>("%s %S %ws") == kFits);
static_assert(Narrow<const wchar_t*>("%s") == kMisfit);
static_assert(Wide<const wchar_t*, const char*>(L"%-10s %.*hs") == kMisfit);
static_assert(Wide<const wchar_t*, int, const char*>(L"%-10s %.*hs") == kFits);
static_assert(Wide<const char*>(L"%s") == kMisfit);
static_assert(Debug<const unsigned char*>("%hs") == kMisfit);
static_assert(Debug<std::nullptr_t>("%s") == kMisfit);

// Pointers.
static_assert(Debug<void*, const char*, int (*)()>("%p %p %p") == kFits);
static_assert(Debug<std::uintptr_t>("%p") == kMisfit);

// The count of arguments, where %% and unknown letters read nothing.
static_assert(Debug<>("100%% done, %y%") == kFits);
static_assert(Debug<int>("no conversion") == kTooManyArguments);
static_assert(Debug<int>(nullptr) == kTooManyArguments);
static_assert(Debug<int, int>("%d %s") == kMisfit);
static_assert(Debug<int>("%d of %d") == kTooFewArguments);

// A checked format keeps its text.
static_assert(DebugFormat<int>("at %d").Text()[4] == 'd');
static_assert(FormatOf<wchar_t, const wchar_t*>(L"%s").Text()[1] == L's');

}  // namespace
}  // namespace zo::test
