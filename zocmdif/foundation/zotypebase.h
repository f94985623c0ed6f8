#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>

#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/platform/export.h"

namespace zo {

static_assert(std::endian::native == std::endian::little, "values are streamed as they lie in memory");

template <class T>
concept Scalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

/// The type in which a scalar travels: itself, except that a long has 32 bits on every platform.
template <Scalar T>
using WireType = std::conditional_t<std::is_same_v<T, long>, std::int32_t,
                                    std::conditional_t<std::is_same_v<T, unsigned long>, std::uint32_t, T>>;

}  // namespace zo

/// Writes, reads and displays single values. In a stream a value is its raw little-endian bytes.
///
/// A field of 64 bits is a `long long`; `std::int64_t` is a `long` on Linux and would lose its upper half.
class ZO_API CZoTypeBase {
public:
    /// TRUE when every byte was written.
    static int SerializeValue(const void* bytes, CZoStreamBuf& buf, int count) {
        return count >= 0 && buf.sputn(static_cast<const char*>(bytes), count) == count;
    }

    /// TRUE when every byte was read. A short read still consumes and stores the bytes that were left.
    static int ExtractValue(void* bytes, CZoStreamBuf& buf, int count) {
        return count >= 0 && buf.sgetn(static_cast<char*>(bytes), count) == count;
    }

    template <zo::Scalar T>
    static int SerializeValue(const T& value, CZoStreamBuf& buf) {
        const auto raw = static_cast<zo::WireType<T>>(value);
        return SerializeValue(&raw, buf, sizeof raw);
    }

    template <zo::Scalar T>
    static int ExtractValue(T& value, CZoStreamBuf& buf) {
        auto raw = static_cast<zo::WireType<T>>(value);
        const int whole = ExtractValue(&raw, buf, sizeof raw);
        value = raw;
        return whole;
    }

    /// Appends the value in the given printf format, cut to 49 characters.
    template <zo::Scalar T>
    static void ToDispString(const T& value, std::wstring& text, const wchar_t* format) {
        wchar_t formatted[50];
        zo::FormatTo(formatted, format, static_cast<zo::WireType<T>>(value));
        text += formatted;
    }

    /// Appends each bit, the most significant first, as an int in the given format.
    template <std::integral T>
    static void BinToDispString(const T& value, std::wstring& text, const wchar_t* format) {
        for (int bit = 8 * sizeof(zo::WireType<T>) - 1; bit >= 0; --bit) {
            ToDispString(static_cast<int>(value >> bit & 1), text, format);
        }
    }
};

namespace zo {

/// Reads fields in order and stops at the first that is not whole. A field is a scalar, a record with an
/// `Extract`, or an array or span of fields.
template <class... Fields>
bool ExtractAll(CZoStreamBuf& buf, Fields&&... fields) {
    const auto extract = [&buf]<class T>(T& field) -> bool {
        if constexpr (Scalar<T>) {
            return CZoTypeBase::ExtractValue(field, buf);
        } else if constexpr (requires { field.Extract(buf); }) {
            return field.Extract(buf);
        } else {
            for (auto& element : field) {
                if (!ExtractAll(buf, element)) return false;
            }
            return true;
        }
    };
    return (extract(fields) && ...);
}

/// The writing twin of `ExtractAll`.
template <class... Fields>
bool SerializeAll(CZoStreamBuf& buf, Fields&&... fields) {
    const auto serialize = [&buf]<class T>(T& field) -> bool {
        if constexpr (Scalar<std::remove_const_t<T>>) {
            return CZoTypeBase::SerializeValue(field, buf);
        } else if constexpr (requires { field.Serialize(buf); }) {
            return field.Serialize(buf);
        } else {
            for (auto& element : field) {
                if (!SerializeAll(buf, element)) return false;
            }
            return true;
        }
    };
    return (serialize(fields) && ...);
}

/// Writes the fields when `writing`, else reads them: one field list for both directions.
template <class... Fields>
bool TransferAll(CZoStreamBuf& buf, bool writing, Fields&&... fields) {
    return writing ? SerializeAll(buf, fields...) : ExtractAll(buf, fields...);
}

}  // namespace zo
