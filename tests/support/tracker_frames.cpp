/*
 * Builds the payload bytes of station records from a measured pose and a list of item codes.
 * StationPayload walks the list in order and appends what EncodeItem gives for each code, which
 * turns the sample's angles into a quaternion or a cosine matrix where the code asks for one.
 * NumberedFrame joins one such record per station, with the pose that NumberedPose derives from
 * the frame and station numbers. Nothing here keeps state, so equal arguments give equal bytes.
 */
#include "tests/support/tracker_frames.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tests/support/tracker_encoding.h"

namespace zo::test {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

template <typename... Numbers>
std::array<float, sizeof...(Numbers)> AsFloats(Numbers... numbers) {
    return {static_cast<float>(numbers)...};
}

// Goes through the unit quaternion. For the angles (90, 0, 0) it is about (0.707, 0, 0, 0.707),
// and the rows come out as (0, -1, 0), (1, 0, 0) and (0, 0, 1).
Matrix CosinesOf(const Triple& angles) {
    const auto [w, x, y, z] = QuaternionOf(angles);
    return {1 - 2 * (y * y + z * z), 2 * (x * y - w * z),     2 * (x * z + w * y),
            2 * (x * y + w * z),     1 - 2 * (x * x + z * z), 2 * (y * z - w * x),
            2 * (x * z - w * y),     2 * (y * z + w * x),     1 - 2 * (x * x + y * y)};
}

/// The size of an item that is sent as zeros.
std::size_t SizeOfUnmeasured(int item) {
    // Both ends of a range are included, so item 102 falls in the second entry and takes 36 bytes.
    constexpr struct {
        int first, last;
        std::size_t size;
    } kSizes[] = {{10, 15, 4},    {100, 103, 36}, {104, 104, 4}, {108, 108, 4},
                  {109, 110, 12}, {111, 111, 4},  {113, 114, 12}};
    for (const auto& [first, last, size] : kSizes) {
        if (item >= first && item <= last) return size;
    }
    // An item without an entry adds no bytes to the payload and raises no error.
    return 0;
}

Bytes EncodeItem(int item, const Sample& sample) {
    switch (item) {
        case kItemBlank: return Text(" ");
        case kItemLineEnd: return Text("\r\n");
        case kItemPosition:
        case kItemPrecisePosition: return Encode(sample.pose.position);
        case kItemAngles:
        case kItemPreciseAngles: return Encode(sample.pose.angles);
        case kItemCosines: return Encode(CosinesOf(sample.pose.angles));
        case kItemQuaternion: return Encode(QuaternionOf(sample.pose.angles));
        case kItemTimeStamp: return U32(sample.timeStamp);
        case kItemFrameCount: return U32(sample.frame);
        case kItemStylusText: return Text(" 0");
        default: return Zeros(SizeOfUnmeasured(item));
    }
}

}  // namespace

Pose NumberedPose(std::uint32_t frame, int station) {
    // Dividing by 2.0 keeps the half: station 1 gives -0.5, where integer division would give 0.
    return {AsFloats(frame, station, -station / 2.0), AsFloats(frame % 180, station, -2 * station)};
}

std::array<float, 4> QuaternionOf(const Triple& angles) {
    const double a = angles[0] * kRadiansPerDegree / 2;
    const double e = angles[1] * kRadiansPerDegree / 2;
    const double r = angles[2] * kRadiansPerDegree / 2;
    using std::cos, std::sin;
    return AsFloats(cos(a) * cos(e) * cos(r) + sin(a) * sin(e) * sin(r),
                    cos(a) * cos(e) * sin(r) - sin(a) * sin(e) * cos(r),
                    cos(a) * sin(e) * cos(r) + sin(a) * cos(e) * sin(r),
                    sin(a) * cos(e) * cos(r) - cos(a) * sin(e) * sin(r));
}

Triple AnglesOf(const std::array<float, 4>& quaternion) {
    const double w = quaternion[0], x = quaternion[1], y = quaternion[2], z = quaternion[3];
    // Azimuth and roll come from ratios, so the quaternion's length cancels out, but the elevation
    // needs length 1. The clamp catches rounding that takes the sine just past 1, for which asin
    // would give NaN.
    return AsFloats(std::atan2(2 * (x * y + w * z), w * w + x * x - y * y - z * z) / kRadiansPerDegree,
                    std::asin(std::clamp(2 * (w * y - x * z), -1.0, 1.0)) / kRadiansPerDegree,
                    std::atan2(2 * (y * z + w * x), w * w - x * x - y * y + z * z) / kRadiansPerDegree);
}

Bytes StationPayload(const std::vector<int>& items, const Sample& sample) {
    Bytes payload;
    for (const int item : items) payload += EncodeItem(item, sample);
    return payload;
}

Bytes NumberedFrame(std::uint32_t frame, int stations, char command, std::string_view preamble) {
    Bytes bytes;
    for (int station = 1; station <= stations; ++station) {
        // The frame count and time stamp stay zero, which the default output list does not show.
        const Sample sample{NumberedPose(frame, station)};
        bytes += Record(preamble, station, command, StationPayload(StationSettings().outputList, sample));
    }
    return bytes;
}

}  // namespace zo::test
