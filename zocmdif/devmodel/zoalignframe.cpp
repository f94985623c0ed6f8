/*
 * Turns an alignment frame into text and back, as origin, x-axis point and y-axis point in that
 * order.
 */
#include "zocmdif/devmodel/zoalignframe.h"

#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/platform/win32.h"

int CZoAlignFrame::Extract(const char* text) {
    float values[9] = {};
    if (!zo::ScanFloats(text, values)) return FALSE;
    // Each point takes three floats from its address: 0-2, 3-5 and 6-8.
    m_origin = &values[0];
    m_xAxis = &values[3];
    m_yAxis = &values[6];
    return TRUE;
}

void CZoAlignFrame::ToCmdString(std::string& text) const {
    text += zo::CmdText(m_origin) + zo::kCmdSeparator + zo::CmdText(m_xAxis) + zo::kCmdSeparator +
            zo::CmdText(m_yAxis);
}
