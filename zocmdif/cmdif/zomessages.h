#pragma once

#include <cstring>

#include "zocmdif/platform/win32.h"

/// What the library tells a client's window. All are posted, except the two that say "sent", for which a
/// worker waits until the window's thread takes messages.
///
/// "Error" is the address of the interface's last result, a `CZoError` that the next command or error
/// overwrites. "Frame" is a frame reference; see `ZoFrameRef`. Bytes in the library's buffers last until 64
/// more frames have come, a single frame, a restart or new output is asked of an idle link, or the link is
/// replaced.
enum eZoMessage : UINT {
    // clang-format off
    //                                             wParam            lParam
    WM_ZO_DATA_READY       = WM_USER + 1100,  ///< CZoDevConfig*     frame
    WM_ZO_DATA_ERROR       = WM_USER + 1101,  ///< frame, or 0       error
    WM_ZO_FREEFORM_READY   = WM_USER + 1102,  ///< bytes             their count (sent)
    WM_ZO_CNX_READY        = WM_USER + 1103,  ///< 0                 eZoCommType
    WM_ZO_CNX_ERROR        = WM_USER + 1104,  ///< 0                 error
    WM_ZO_DATA_OUTOFMAP    = WM_USER + 1106,  ///< frame             error
    WM_ZO_ALIGN_UPDATE     = WM_USER + 1107,  ///< 0                 0
    WM_ZO_ALIGN_COMPLETE   = WM_USER + 1108,  ///< 0                 0
    WM_ZO_ALIGN_ENDED      = WM_USER + 1109,  ///< 0                 CZoError* of the align mode
    WM_ZO_DATA_STOPPED     = WM_USER + 1110,  ///< the client's two values
    WM_ZO_DATA_STARTED     = WM_USER + 1111,  ///< the client's two values (sent)
    WM_ZO_RAWDATA_READY    = WM_USER + 1112,  ///< byte count        bytes
    WM_ZO_RAWDATA_ERROR    = WM_USER + 1113,  ///< eZoErrCode        eZoDevError; frame for an overflow
    WM_ZO_RAWDATA_OUTOFMAP = WM_USER + 1114,  ///< eZoErrCode        eZoDevError
    WM_ZO_STAMAP_READY     = WM_USER + 1200,  ///< error             the reply, from its header on
    WM_ZO_RESP_TIPOFF      = WM_USER + 1201,  ///< error             the reply, from its header on
    // clang-format on
};

/// What lies at a frame reference.
struct ZoFrameRef {
    /// Takes the message parameter that holds the reference.
    template <class Parameter>
    static ZoFrameRef At(Parameter reference) {
        ZoFrameRef frame;
        std::memcpy(&frame, reinterpret_cast<const void*>(reference), sizeof frame);
        return frame;
    }

    unsigned char* bytes;  ///< One record for each station.
    unsigned long* size;
    unsigned long number;  ///< The client frame count that this frame brought about.
};
