/*
 * Takes a command's arguments from the front of the remaining text and turns them into numbers.
 * Next hands out the argument that Peek shows and moves past it, and the typed readers build on
 * Next, while Rest takes everything left. An argument is consumed as it is read, so a command has
 * to ask for its arguments in the order in which they are sent.
 */
#include "tests/support/tracker_commands.h"

#include <ios>
#include <locale>
#include <sstream>
#include <utility>

namespace zo::test::tracker {
namespace {

template <typename Number>
Number ParseNumber(std::string_view text, std::ios_base& (*base)(std::ios_base&) = std::dec) {
    std::istringstream stream{std::string(text)};
    // The classic locale keeps the decimal point a point, whatever the global locale is.
    stream.imbue(std::locale::classic());
    Number number{};
    stream >> base >> number;
    // The number has to use up the whole text, so "12x", or "1.5" for an integer, is refused.
    Require(!stream.fail() && stream.eof(), kInvalidParameter);
    return number;
}

}  // namespace

std::string_view Request::Next() {
    Require(!AtEnd(), kTooFewParameters);
    const std::string_view argument = Peek();
    // The last argument has no separator behind it, and removing more than is left would be
    // undefined.
    m_rest.remove_prefix(std::min(argument.size() + 1, m_rest.size()));
    return argument;
}

int Request::Integer() { return ParseNumber<int>(Next()); }

int Request::Integer(int first, int last, DeviceError otherwise) {
    const int value = Integer();
    Require(value >= first && value <= last, otherwise);
    return value;
}

std::uint32_t Request::Hexadecimal() { return ParseNumber<std::uint32_t>(Next(), std::hex); }

std::string_view Request::Rest() { return std::exchange(m_rest, {}); }

void Request::AccessNumber() {
    constexpr std::size_t kDigits = 10;
    const std::string_view number = Next();
    Require(number.size() == kDigits && number.find_first_not_of("0123456789") == number.npos,
            kInvalidParameter);
}

std::vector<int> Request::Numbers(int first, int last) {
    // The '*' counts from 1 even when `first` is 0, so number 0 has to be named explicitly.
    if (Peek() != "*") return {Integer(first, last, kStationOutOfRange)};
    Next();
    std::vector<int> all;
    for (int number = 1; number <= last; ++number) all.push_back(number);
    return all;
}

void Request::Parse(float& value) { value = ParseNumber<float>(Next()); }

void Request::Parse(std::vector<int>& outputList) {
    while (!AtEnd()) outputList.push_back(Integer());
    // The limit applies to the whole list, including entries it held before the call.
    Require(outputList.size() <= kOutputListSlots, kTooManyParameters);
}

}  // namespace zo::test::tracker
