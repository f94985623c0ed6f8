/*
 * Tests the stored form of a characterization, which has grown through eight revisions. Stored
 * builds the bytes of any revision by adding each one's fields to FirstRevision, and FullRecord is
 * the record that should produce the newest. Reading must accept every old form, refuse unknown
 * ones and leave nothing behind from an earlier read. Notes, copies and arrays of records follow.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/devmodel/charz_samples.h"
#include "tests/devmodel/record_io.h"
#include "zocmdif/devmodel/zotwirlinfo.h"

namespace zo::test {
namespace {

// Identity 20, two matrices 72, aperture 24, frequency word 4 and tip 12. The oldest form ends
// here without a revision number.
constexpr std::size_t kFirstRevisionSize = 132;
constexpr std::size_t kNotesSize = 128;

Bytes FirstRevision() {
    return IdentityBytes(2) + Ramp(20, 9) + Ramp(40, 9) + Ramp(50, 6) + U32(0xA3) + Ramp(60, 3);
}

Bytes Stored(int revision, bool briskel = true) {
    Bytes bytes = FirstRevision() + U32(revision);
    if (revision >= 2) bytes += U32(0x1040C);
    if (revision >= 3) bytes += U8(9);
    // The time is 32 bits wide in revisions 4 to 7 and 64 bits in revision 8, in the same place,
    // so everything behind it moves by four bytes.
    if (revision >= 4) bytes += revision == 8 ? U64(0x123456789) : U32(-1);
    if (revision >= 5) bytes += Field("abc", kNotesSize);
    if (revision >= 6) bytes += U32(briskel);
    // Only matrices 0, 1 and 3 are here, since matrix 2 is already among the common fields.
    // Without the flag this whole stretch is absent.
    if (revision >= 6 && briskel) bytes += Ramp(70, 12) + Ramp(0, 9) + Ramp(10, 9) + Ramp(30, 9);
    if (revision >= 7) bytes += Words({0xAB, 7}) + SampleChxBytes();
    return bytes;
}

CZoTwirlInfo FullRecord(bool briskel = true) {
    CZoTwirlInfo info = SampleCharz(ZODEV_SENSOR);
    info.SetSensExtended(true);
    info.SetBK(briskel);
    info.TwirlTime() = 0x123456789;
    return info;
}

TEST(StoredCharz, WritesAndReadsTheNewestRevision) {
    for (const bool briskel : {false, true}) {
        EXPECT_EQ(Serialized(FullRecord(briskel)), Stored(8, briskel));

        CZoTwirlInfo info;
        ASSERT_TRUE(ReadsAll(Stored(8, briskel), info, &CZoTwirlInfo::Extract));
        EXPECT_EQ(Serialized(info), Stored(8, briskel));
    }
}

TEST(StoredCharz, EachRevisionBringsItsOwnFields) {
    for (int revision = 1; revision <= 8; ++revision) {
        SCOPED_TRACE(revision);
        CZoTwirlInfo info;
        // Before revision 5 only the frequency is taken from 0xA3 and the source type set here
        // stays, giving 0x43. From revision 5 on the whole byte is taken.
        info.SetSrcType(2);
        ASSERT_TRUE(ReadsAll(Stored(revision), info, &CZoTwirlInfo::Extract));
        EXPECT_EQ(info.StructRev(), revision);
        EXPECT_EQ(info.TipOffset(), CZoPoint(60, 61, 62));
        EXPECT_EQ(info.CableLen(), revision >= 2 ? 12 : 0);
        EXPECT_EQ(info.CurrLev(), revision >= 3 ? 9 : 0);
        // The 32-bit -1 must be widened with its sign and not become 4294967295.
        EXPECT_EQ(info.TwirlTime(), revision == 8 ? 0x123456789 : revision >= 4 ? -1 : 0);
        EXPECT_EQ(info.FreqSetMap(), revision >= 5 ? 0xA3 : 0x43);
        EXPECT_STREQ(info.Notes(), revision >= 5 ? L"abc" : L"");
        EXPECT_EQ(info.Charz(3), revision >= 6 ? RampMatrix(30) : CZoMat3x3());
        EXPECT_EQ(info.CalModel(), revision >= 7 ? 7U : 0U);
    }
}

TEST(StoredCharz, ACutIsAcceptedOnlyWhereAnOldFormMayEnd) {
    // One record serves throughout, so the width of the time must not linger from the read before.
    CZoTwirlInfo info;
    for (int revision = 8; revision >= 1; --revision) {
        const Bytes whole = Stored(revision);
        for (std::size_t size = 0; size <= whole.size(); ++size) {
            // In revision 5 the notes come last and may be cut anywhere, even to nothing. In later
            // revisions fields follow, so short notes are an error.
            const bool inLastNotes = revision == 5 && size >= whole.size() - kNotesSize;
            // For revision 1, with 136 bytes, sizes 132 and 136 pass, but 133 to 135 end inside
            // the revision number and fail.
            EXPECT_EQ(ReadsAll(CutTo(whole, size), info, &CZoTwirlInfo::Extract),
                      size == kFirstRevisionSize || inLastNotes || size == whole.size())
                << "revision " << revision << " cut to " << size;
        }
    }
    ASSERT_TRUE(ReadsAll(Stored(8), info, &CZoTwirlInfo::Extract));
    ASSERT_TRUE(ReadsAll(FirstRevision(), info, &CZoTwirlInfo::Extract));
    // With no number in the bytes the revision must be set to 1, or the 8 of the read before would
    // remain.
    EXPECT_EQ(info.StructRev(), 1);
}

TEST(StoredCharz, RefusesUnknownRevisionsAfterTheCommonFields) {
    for (const int revision : {-1, 0, 9}) {
        CZoTwirlInfo info;
        // The 500 zeros leave plenty to read, so the refusal is due to the number alone. By then
        // the common fields and the refused number are already stored, and a failed read does not
        // restore the record.
        EXPECT_FALSE(ReadsAll(FirstRevision() + U32(revision) + Zeros(500), info, &CZoTwirlInfo::Extract));
        EXPECT_EQ(info.StructRev(), revision);
        EXPECT_EQ(info.Charz(2), RampMatrix(20));
    }
}

TEST(StoredCharz, NotesStayInsideTheirField) {
    CZoTwirlInfo info;
    ASSERT_TRUE(ReadsAll(Bytes(kNotesSize, 0xE9), info, &CZoTwirlInfo::ExtractNotes));
    // The last of the 128 places is kept for the terminator. Bytes widen one to one, so 0xE9 must
    // not turn negative on the way.
    EXPECT_EQ(info.Notes(), std::wstring(127, L'\xE9'));

    info.SetNotes((L"\x3A9" + std::wstring(200, L'x')).c_str());
    // A null pointer leaves the notes as they are. On writing, the character that does not fit in
    // a byte becomes a question mark, and 126 of the 200 x's remain before the terminator.
    info.SetNotes(nullptr);
    EXPECT_EQ(WrittenBy(info, &CZoTwirlInfo::SerializeNotes), Field("?" + std::string(126, 'x'), kNotesSize));
}

TEST(StoredCharz, CopiesCarryEveryField) {
    CZoTwirlInfoArray original(2);
    original[0] = FullRecord(false);
    // The cast makes the temporary a const lvalue, which selects the copy constructor and not a
    // move.
    original[1] = CZoTwirlInfo(static_cast<const CZoTwirlInfo&>(FullRecord()));
    CZoTwirlInfoArray assigned;
    assigned = original;
    // Changing the original after the assignment must not reach the copy, so the arrays may not
    // share their records.
    original[1].SetCalModel(3);
    EXPECT_EQ(Serialized(assigned), Stored(8, false) + Stored(8));
}

TEST(StoredCharz, AnArrayReadsRecordAfterRecord) {
    CZoTwirlInfoArray records(2);
    // The bytes hold no record count. The array reads as many records as it was created with, each
    // in its own revision, and fails if one is missing.
    ASSERT_TRUE(ReadsAll(Stored(8) + Stored(4), records, &CZoTwirlInfoArray::Extract));
    EXPECT_EQ(records[0].StructRev(), 8);
    EXPECT_EQ(records[1].StructRev(), 4);
    EXPECT_FALSE(ReadsAll(Stored(8), records, &CZoTwirlInfoArray::Extract));
}

}  // namespace
}  // namespace zo::test
