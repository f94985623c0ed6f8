#pragma once

#include <string>

#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/foundation/zotypes.h"
#include "zocmdif/platform/export.h"

/// The coordinate frame in which a station reports, given by its origin and a point on each of two axes.
class ZO_API CZoAlignFrame {
public:
    CZoAlignFrame() = default;
    CZoAlignFrame(const CZo3Vector& origin, const CZo3Vector& xAxis, const CZo3Vector& yAxis)
        : m_origin(origin), m_xAxis(xAxis), m_yAxis(yAxis) {}

    bool operator==(const CZoAlignFrame& other) const = default;

    CZo3Vector& Origin() { return m_origin; }
    CZo3Vector& XAxis() { return m_xAxis; }
    CZo3Vector& YAxis() { return m_yAxis; }
    const CZo3Vector& Origin() const { return m_origin; }
    const CZo3Vector& XAxis() const { return m_xAxis; }
    const CZo3Vector& YAxis() const { return m_yAxis; }

    // The first letter names the point, the second its component.
    float& Ox() { return m_origin.x; }
    float& Oy() { return m_origin.y; }
    float& Oz() { return m_origin.z; }
    float& Xx() { return m_xAxis.x; }
    float& Xy() { return m_xAxis.y; }
    float& Xz() { return m_xAxis.z; }
    float& Yx() { return m_yAxis.x; }
    float& Yy() { return m_yAxis.y; }
    float& Yz() { return m_yAxis.z; }

    int Extract(CZoStreamBuf& buf) { return zo::ExtractAll(buf, m_origin, m_xAxis, m_yAxis); }
    int Serialize(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, m_origin, m_xAxis, m_yAxis); }

    /// Reads nine numbers separated by white space. With fewer, the frame stays as it is.
    int Extract(const char* text);

    /// Appends the nine numbers as a command carries them.
    void ToCmdString(std::string& text) const;

private:
    CZo3Vector m_origin;
    CZo3Vector m_xAxis;
    CZo3Vector m_yAxis;
};
