/*
 * Fills, indexes and compares the words of a built-in-test report. The sensor count set beforehand
 * decides how much of a reply is read, after the old report has been cleared. A BRISKEL's code and
 * text come in by a separate path that leaves the blocks alone.
 */
#include "zocmdif/devmodel/zobiterr.h"

#include <algorithm>
#include <span>

#include "zocmdif/foundation/zotext.h"
#include "zocmdif/foundation/zotypebase.h"
#include "zocmdif/platform/win32.h"

void CZoBITErr::Clear() {
    std::ranges::fill(blocks, Block{});
    // The old text stays in its buffer, but `Parse_B` shows it only for a code other than 0.
    m_briskelCode = 0;
}

unsigned long& CZoBITErr::operator[](int index) {
    constexpr int kWordsPerBlock = 1 + zo::kBITSensorsPerBlock;
    // Zeroing the spare word on each such access discards what a caller stored through an earlier
    // reference.
    if (index < 0 || index >= std::ssize(blocks) * kWordsPerBlock) return m_noWord = 0;
    Block& block = blocks[index / kWordsPerBlock];
    // With nine words to a block, index 10 is word 1 of the second block, its `sensors[0]`.
    const int word = index % kWordsPerBlock;
    return word == 0 ? block.status : block.sensors[word - 1];
}

bool CZoBITErr::operator==(const CZoBITErr& other) const {
    return std::ranges::equal(blocks, other.blocks, {}, &Block::status, &Block::status);
}

int CZoBITErr::Extract(CZoStreamBuf& buf) {
    Clear();
    if (m_sensorCount == 0) return FALSE;
    const auto extract = [&](Block& block) {
        // Three sensors read three words into the first block; twelve read eight words into each
        // block.
        return ExtractBlock(block.status, std::min(m_sensorCount, zo::kBITSensorsPerBlock), block.sensors,
                            buf);
    };
    return extract(blocks[0]) && (m_sensorCount <= zo::kBITSensorsPerBlock || extract(blocks[1]));
}

int CZoBITErr::ExtractBlock(unsigned long& status, int count, unsigned long* sensors, CZoStreamBuf& buf) {
    return zo::ExtractAll(buf, status, std::span(sensors, sensors ? std::max(count, 0) : 0));
}

int CZoBITErr::ExtractBKBitErr(int code, CZoStreamBuf& buf) {
    // The stream may hold fewer characters; the zero fill then ends the text.
    char text[kBriskelTextSize] = {};
    buf.sgetn(text, sizeof text);
    m_briskelCode = code;
    zo::CopyText(m_briskelText, zo::TextOf(text));
    return TRUE;
}

int CZoBITErr::Serialize(CZoStreamBuf& buf) const {
    return zo::SerializeAll(buf, blocks[0].status, blocks[0].sensors);
}
