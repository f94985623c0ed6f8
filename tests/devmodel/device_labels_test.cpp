/*
 * Checks the labels of a tracker's saved configurations and of its maps. A configuration reply
 * holds six fields of 16 bytes: the current label, the four slots and the startup label. Slot
 * numbers are not sent but found by comparing texts, so duplicates, vacant slots and cut replies
 * need rules of their own.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "tests/devmodel/record_io.h"
#include "zocmdif/devmodel/zodevlabels.h"

namespace zo::test {
namespace {

// Fifteen asterisks, which fill a 16-byte field up to its terminator.
constexpr const char* kVacant = "***************";

Bytes Labels(std::initializer_list<const char*> labels) {
    Bytes bytes;
    for (const char* label : labels) bytes += Field(label, 16);
    return bytes;
}

TEST(ConfigLabels, StartWithOneSlotInUse) {
    const CZoDevCfgLabels labels;
    EXPECT_EQ(labels.FindVacantSlot(), ZOSLOT_1);
    EXPECT_EQ(labels.CurrentSlot(), ZOSLOT_0);
    EXPECT_EQ(Serialized(labels), Labels({"Default", "Default", kVacant, kVacant, kVacant, "Default"}));
}

TEST(ConfigLabels, AReplyNamesItsSlotsByLabel) {
    const struct {
        const char *current, *startup;
        // "Twin" is in slots 1 and 3, and the first one counts. The vacant text equals slot 0, yet
        // a vacant slot is never a match, so it gives -1.
        int currentSlot, startupSlot;
    } cases[] = {{"Twin", "Lab", 1, 2}, {"Unsaved", kVacant, -1, -1}};

    for (const auto& [current, startup, currentSlot, startupSlot] : cases) {
        const Bytes reply = Labels({current, kVacant, "Twin", "Lab", "Twin", startup});
        CZoDevCfgLabels labels;
        ASSERT_TRUE(labels.Extract(Reading(reply)));
        EXPECT_EQ(labels.CurrentSlot(), currentSlot);
        EXPECT_EQ(labels.StartupSlot(), startupSlot);
        EXPECT_EQ(Serialized(labels), reply);
    }
}

TEST(ConfigLabels, StayTerminatedWhereverAReplyIsCut) {
    for (std::size_t size = 0; size <= 96; ++size) {
        CZoDevCfgLabels labels;
        EXPECT_EQ(labels.Extract(Reading(Bytes(size, 'x'))), size == 96);
        // The last byte of a field stays zero even when the reply has an 'x' there, at every
        // length up to the full 96.
        EXPECT_EQ(labels.CurrentLabel()[15], 0);
        for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(labels.Labels()[slot][15], 0);
    }
}

TEST(ConfigLabels, SelectingAVacantSlotKeepsTheCurrentLabel) {
    CZoDevCfgLabels labels;
    labels.SetSlotLabel("0123456789abcdefgh", ZOSLOT_3);
    labels.Select(ZOSLOT_3);
    EXPECT_EQ(labels.CurrentSlot(), ZOSLOT_3);

    // Slot 1 is vacant, so no slot is current, but the label cut to 15 characters stays.
    labels.Select(ZOSLOT_1);
    EXPECT_EQ(labels.CurrentSlot(), ZOSLOT_NONE);
    EXPECT_STREQ(labels.CurrentLabel(), "0123456789abcde");
}

TEST(ConfigLabels, ANumberThatIsNoSlotReachesNothing) {
    for (const int number : {-1, 4, 1000}) {
        const auto slot = static_cast<eZoConfigSlot>(number);
        CZoDevCfgLabels labels;
        labels.SetSlotLabel("Stray", slot);
        labels.Select(slot);
        // The selection is lost although no label changes.
        EXPECT_EQ(labels.CurrentSlot(), ZOSLOT_NONE);
        EXPECT_FALSE(labels.SlotVacant(slot));
        EXPECT_EQ(Serialized(labels), Serialized(CZoDevCfgLabels()));
    }
}

TEST(MapLabels, FollowTheCount) {
    CZoDevMapLabels maps;
    EXPECT_STREQ(maps.CurrentLabel(), "No Maps Loaded");

    ASSERT_TRUE(maps.ExtractCount(Reading(U32(2))));
    EXPECT_TRUE(maps.Extract(Reading(Labels({"Hall", "Cab"}))));
    // Two bytes are too few for a count, so the earlier 2 stays.
    EXPECT_FALSE(maps.ExtractCount(Reading(U16(0))));
    EXPECT_EQ(maps.Count(), 2);
    EXPECT_STREQ(maps.CurrentLabel(), "Comp OFF");
    // Slot 0 stands for no compensation, although "Hall" is the first label in the record.
    EXPECT_STREQ(maps.SlotLabel(ZOSLOT_0), "Comp OFF");
    EXPECT_EQ(Serialized(maps), Labels({"Hall", "Cab", ""}));

    ASSERT_TRUE(maps.ExtractCount(Reading(U32(0))));
    EXPECT_STREQ(maps.CurrentLabel(), "No Maps Loaded");
    EXPECT_EQ(Serialized(maps), Zeros(48));
}

}  // namespace
}  // namespace zo::test
