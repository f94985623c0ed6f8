#include "zocmdif/transport/zocmmusb.h"

#include <algorithm>
#include <string_view>

#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/transport/zocmmreport.h"

namespace {

void ReportFailedCall(const wchar_t* call, DWORD error) {
    const int level = std::wstring_view(call).ends_with(L"Error") ? 0 : 5;
    if (!ZoDebug::IsOn(level)) return;
    const wchar_t* const text = _wcserror(static_cast<int>(error));
    ZoDebug::ZODebugOut(level, "ZoCommUSB::ReadCmd - %s %d : %s\n", call, static_cast<unsigned>(error),
                        text ? text : L"unable to parse");
}

}  // namespace

ZoCommUSB::ZoCommUSB(CZoCmdIF* owner) : ZoCommBase(owner) {}

ZoCommUSB::~ZoCommUSB() { StopAllThreads(nullptr); }

int ZoCommUSB::OpenCmd(CZoError* err) {
    if (!m_pszDriverName) return zo::Refuse(err, ZOERR_USB_CREATE, ERROR_PATH_NOT_FOUND);
    const HANDLE device = CreateFileW(m_pszDriverName, GENERIC_READ | GENERIC_WRITE | SYNCHRONIZE, 0, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (device == INVALID_HANDLE_VALUE) return zo::Refuse(err, ZOERR_USB_CREATE);
    if (InitHandles(device, err)) return TRUE;

    CZoError later;
    CloseCmd(&later);
    return FALSE;
}

int ZoCommUSB::ReadCmd(CZoStreamBuf* reply, unsigned long& count, CZoError* err, unsigned long timeoutMs) {
    const unsigned long wanted = count;
    if (ReadPieces(reply, count, err, timeoutMs, ReadTransfer)) {
        ZoDebug::ZODOUT5("ZoCommUSB::ReadCmd - dwTotalRead = %d, dwBytesToRead=%d\n",
                         static_cast<unsigned>(count), static_cast<unsigned>(wanted));
        return TRUE;
    }
    if (count == 0) {
        ZoDebug::ZODOUT1("ZoCommUSB::ReadCmd - dwRead = 0 & totalRead = 0, dwBytesToRead=%d\n",
                         static_cast<unsigned>(wanted));
    }
    return FALSE;
}

ZoCommBase::Transfer ZoCommUSB::ReadTransfer(ZoCommBase& base, unsigned long timeoutMs, CZoError* err, bool) {
    auto& link = static_cast<ZoCommUSB&>(base);
    const std::span<unsigned char> buf(link.m_ucRspBuf, CZoCommBufferInfo::kCapacity);
    const Transfer transfer = link.ReadOnce(buf, timeoutMs);
    if (transfer.error) ReportFailedCall(transfer.failedCall, transfer.error);
    if (transfer.count == 0) return transfer;

    if (!zo::BeginsPreamble(buf[0])) ZoDebug::ZODOUT1("ZoCommUSB::ReadCmd m_ucRspBuf[0] = %x\r\n", buf[0]);
    const wchar_t* const label = L"ZoCommUSB::ReadCmd - read: ";
    if (link.Dumps()) link.Dump(label, label, buf.first(transfer.count), err);
    return transfer;
}

int ZoCommUSB::ReadFrame(unsigned char* buf, unsigned long* size, unsigned char& command, CZoError* err,
                         int) {
    constexpr unsigned long kCapacity = CZoCommBufferInfo::kCapacity;
    buf[0] = 0;
    CZoStreamBuf reply(buf, kCapacity, ZOSTREAM_WRITE);
    unsigned long count = std::min(*size, kCapacity);
    const int read = ReadCmd(&reply, count, err, kReplyTimeoutMs);
    *size = std::min(count, kCapacity);
    if (!read) return FALSE;
    if (count > kCapacity) return zo::Refuse(err, ZOERR_FRAME);

    unsigned long bodySize = 0;
    return ParseBinaryHeader(buf, size, bodySize, command, err, FALSE);
}

int ZoCommUSB::LookForCnx(int, CZoError* err) {
    unsigned char probe[] = {'p', '\r'};
    if (!WriteCmd(probe, sizeof probe, err)) {
        ZoDebug::ZODOUT0("ZoCommUSB::LookForCnx - WriteCmd failed\n");
        return FALSE;
    }
    unsigned long count = 0;
    ReadCmd(nullptr, count, err, kReplyTimeoutMs);
    return count != 0;
}

int ZoCommUSB::StartPoint(int blockSize, void* command, unsigned long length, CZoError* err) {
    return ZoCommBase::StartCont(blockSize, command, length, err);
}

int ZoCommUSB::StartContCmd(void* command, unsigned long length, CZoError* err) {
    return WriteCmd(command, length, err);
}

int ZoCommUSB::StartPointCmd(void* command, unsigned long length, CZoError* err) {
    return StartContCmd(command, length, err);
}

int ZoCommUSB::StopContCmd(CZoError* err) {
    if (!m_pStopCmd) ZoDebug::ZODOUT1("ZoCommUSB::StopContCmd - No Stop Cont Buf\r\n");
    return WriteStopAndDrain(L"ZoCommUSB", err);
}
