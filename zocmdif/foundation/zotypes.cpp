#include "zocmdif/foundation/zotypes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <span>

#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/foundation/zomath.h"

static_assert(sizeof(CZo3Vector) == CZo3Vector::Size(), "x, y and z are also handed out as an array");

namespace {

using Floats = std::span<const float>;

std::array<float, 3> Components(const CZo3Vector& vector) { return {vector.x, vector.y, vector.z}; }

bool Equal(Floats a, Floats b) {
    return std::ranges::equal(a, b, [](float x, float y) { return CZoMath::fpEQ(x, y); });
}

void AppendCommand(std::string& text, Floats values, int width, int precision, char separator) {
    for (const float& value : values) {
        if (&value != values.data()) text += separator;
        text += zo::Format("%+0*.*f", width, precision, value);
    }
}

template <std::size_t kSizePerValue = 50, class T, std::size_t N>
void AppendDisplay(std::wstring& text, const std::array<T, N>& values, const wchar_t* format,
                   wchar_t separator) {
    for (const T& value : values) {
        if (&value != values.data()) text += separator;
        wchar_t formatted[kSizePerValue];
        zo::FormatTo(formatted, format, value);
        text += formatted;
    }
}

template <class Char>
bool Scan(const Char* text, CZo3Vector& vector) {
    std::array values = Components(vector);
    const bool whole = zo::ScanFloats(text, values);
    vector = values.data();
    return whole;
}

}  // namespace

bool CZo2Vector::operator==(const CZo2Vector& other) const { return Equal(m_values, other.m_values); }

void CZo2Vector::ToCmdString(std::string& text, int width, int precision, char separator) const {
    AppendCommand(text, m_values, width, precision, separator);
}

void CZo2Vector::ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const {
    AppendDisplay(text, m_values, format, separator);
    text += separator;
}

void CZo2VectorInt::ToCmdString(std::string& text, int width, int /*precision*/, char separator) const {
    text += zo::Format("%+0*d%c%+0*d", width, m_values[0], separator, width, m_values[1]);
}

void CZo2VectorInt::ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const {
    AppendDisplay(text, m_values, format, separator);
    text += separator;
}

bool CZo3Vector::operator==(const CZo3Vector& other) const {
    return Equal(Components(*this), Components(other));
}

CZo3Vector CZo3Vector::Cross(const CZo3Vector& other) const {
    return {y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x};
}

float CZo3Vector::Magnitude() const { return std::sqrt(*this * *this); }

void CZo3Vector::Normalize() {
    if (const float length = Magnitude(); length != 0) Scale(1 / length);
}

int CZo3Vector::DeltaThresh(const CZo3Vector& other, float threshold) const {
    return std::fabs(x - other.x) > threshold || std::fabs(y - other.y) > threshold ||
           std::fabs(z - other.z) > threshold;
}

int CZo3Vector::Extract(const char* text) { return Scan(text, *this); }

int CZo3Vector::ExtractT(const wchar_t* text) { return Scan(text, *this); }

void CZo3Vector::ToCmdString(std::string& text, int width, int precision, char separator) const {
    AppendCommand(text, Components(*this), width, precision, separator);
}

void CZo3Vector::ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const {
    AppendDisplay(text, Components(*this), format, separator);
}

bool CZo4Vector::operator==(const CZo4Vector& other) const { return Equal(v, other.v); }

void CZo4Vector::ToCmdString(std::string& text, int width, int precision, char separator) const {
    AppendCommand(text, v, width, precision, separator);
}

void CZo4Vector::ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const {
    AppendDisplay(text, v, format, separator);
}

bool CZo6Vector::operator==(const CZo6Vector& other) const { return Equal(m_values, other.m_values); }

void CZo6Vector::To3Vectors(CZo3Vector& first, CZo3Vector& last) const {
    first = &m_values[0];
    last = &m_values[3];
}

CZo6Vector& CZo6Vector::operator+=(const CZo6Vector& other) {
    std::ranges::transform(m_values, other.m_values, m_values.begin(), std::plus());
    return *this;
}

CZo6Vector& CZo6Vector::operator-=(const CZo6Vector& other) {
    std::ranges::transform(m_values, other.m_values, m_values.begin(), std::minus());
    return *this;
}

CZo6Vector& CZo6Vector::operator*=(float factor) {
    for (float& value : m_values) value *= factor;
    return *this;
}

float CZo6Vector::operator*(const CZo6Vector& other) const {
    return std::inner_product(m_values.begin(), m_values.end(), other.m_values.begin(), 0.0F);
}

void CZo6Vector::ToCmdString(std::string& text, int width, int precision, char separator) const {
    AppendCommand(text, m_values, width, precision, separator);
}

void CZo6Vector::ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const {
    AppendDisplay<100>(text, m_values, format, separator);
}

void CZoPnQt::ToCmdString(std::string& text, int width, int precision, char separator) const {
    m_pos.ToCmdString(text, width, precision, separator);
    text += separator;
    m_qtrn.ToCmdString(text, width, precision, separator);
}

void CZoPnQt::ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const {
    m_pos.ToDispString(text, format, separator);
    m_qtrn.ToDispString(text, format, separator);
}
