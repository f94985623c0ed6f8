#include "zocmdif/transport/zocmmreport.h"

#include <algorithm>
#include <string>

#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/transport/zocmmbase.h"

namespace {

constexpr std::size_t kLabelSize = 512;

}  // namespace

void zo::LogHeaderFailure(const wchar_t* link, ByteView bytes, const CZoError* err) {
    wchar_t label[kLabelSize];
    FormatTo(label, L"%s Binary Header Failure: %s : ", link, CZoError::Parse(err));
    ZoDebug::ZOLOGHEXBUF(label, bytes.data(), bytes.size());
}

void ZoCommBase::Dump(const wchar_t* label, const wchar_t* logLabel, zo::ByteView bytes, CZoError* err,
                      const wchar_t* ending) const {
    if (m_bTrace) ZoDebug::ZODOUTHEXBUF(label, bytes.data(), bytes.size());
    if (!m_bLog) return;
    ZoDebug::ZOLOGHEXBUF(logLabel, bytes.data(), bytes.size());
    CZoError::SetExtra(err, ZoDebug::SZDebug());
    CZoError::SetExtra(err, ending);
}

void ZoCommBase::DumpWrite(zo::ByteView command, CZoError* err) const {
    const std::string text(command.begin(), command.end());
    wchar_t printable[zo::kPrintableCommandSize];
    CZoError::Cmd2Str(printable, zo::kPrintableCommandSize, text.c_str());
    const std::size_t shown = std::min(std::char_traits<wchar_t>::length(printable), text.size());
    printable[shown] = 0;

    wchar_t label[kLabelSize];
    zo::FormatTo(label, L"%x ZoCommBase::WriteCmd writing %d bytes: %s%.*hs: ",
                 static_cast<unsigned>(GetCurrentThreadId()), static_cast<int>(text.size()), printable,
                 static_cast<int>(text.size() - shown), text.c_str() + shown);
    Dump(label, label, command, err);
}
