// Runs the examples as a user would, each in a process of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/rig.h"
#include "tests/support/virtual_tracker.h"
#include "zocmdif/platform/win32.h"

namespace zo::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

/// A running example. It is waited for when this goes, and nobody reads its output from then on.
using Process = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The example is looked for beside the test program. Quotes keep a path with spaces whole, while
// the arguments are left for the shell to split. Error output joins the normal output, so tests
// see both as one text.
Process Start(const char* example, const std::string& arguments) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::string program = std::filesystem::path(self).replace_filename(example).string();
    return {popen(('"' + program + "\" " + arguments + " 2>&1").c_str(), "r"), pclose};
}

struct Outcome {
    std::string output;
    // Stays at -1 if the process can't be started, so a test that expects 0 fails.
    int status = -1;
};

Outcome RunExample(const char* example, const std::string& arguments = "") {
    Outcome outcome;
    Process process = Start(example, arguments);
    if (!process) return outcome;
    // Reads to the end before closing, or the example could lose its reader halfway.
    for (int c = 0; (c = std::fgetc(process.get())) != EOF;) outcome.output += static_cast<char>(c);
    // The pointer lets go first, as its deleter would otherwise close the stream a second time.
    outcome.status = pclose(process.release());
    return outcome;
}

TEST(Examples, FirstPosesFollowsTheSimulatedSensor) {
    const auto [output, status] = RunExample("first_poses");
    EXPECT_EQ(status, 0);

    // A client that is held up skips frames, but each lies on a square whose corners are 35 along the axes.
    std::istringstream lines(output);
    int poses = 0;
    // Stops at the end or at the first text that is not a number. On the square |x| + |y| is 35
    // everywhere: 35 + 0 at a corner, 17.5 + 17.5 halfway along a side.
    for (float x = 0, y = 0, z = 0; lines >> x >> y >> z; ++poses) {
        EXPECT_NEAR(std::abs(x) + std::abs(y), 35, 0.01);
    }
    // Empty output would pass the loop without a single check.
    EXPECT_GT(poses, 0) << output;
}

TEST(Examples, StreamPosesSimulatesUnlessToldOtherwise) {
    const auto [output, status] = RunExample("stream_poses", "--frames 20");
    EXPECT_EQ(status, 0);
    // After 20 frames that makes 20 * 0.3888 = 7.776.
    EXPECT_THAT(output, HasSubstr("7.776"));  // The sensor gains 0.3888 along x in each frame.
    EXPECT_THAT(output, EndsWith("\n20 frames received\n"));
}

TEST(Examples, ChangeSettingsShowsBothStates) {
    const auto [output, status] = RunExample("change_settings");
    EXPECT_EQ(status, 0);
    // The whole text is compared, so a stray warning on the error output fails the test too.
    EXPECT_EQ(output, "before: inches, output items 2 4 1\nafter: centimetres, output items 2 7\n");
}

TEST(Examples, ReadPipeGetsWhatStreamPosesExports) {
    // The process number keeps test programs that run at the same time off each other's pipe.
    const std::string pipe = "examples" + std::to_string(GetCurrentProcessId());
    // Asks for far more frames than the 50 records the reader takes, so that the exporter doesn't
    // run dry first.
    const Process exporter = Start("stream_poses", "--frames 100000 --export " + pipe);
    const auto [output, status] = RunExample("read_pipe", pipe);
    EXPECT_EQ(status, 0);
    EXPECT_THAT(output, StartsWith("station 1: "));
    EXPECT_THAT(output, EndsWith(" 0\n50 records read\n"));
}

TEST(Examples, FindATrackerOnUsb) {
    VirtualTracker tracker;
    Rig rig(Link::kUsb, tracker);
    // The example runs in another process while this one waits for it, so the frames have to come
    // by themselves.
    rig.SetFrameRate(60);

    const auto [output, status] = RunExample("stream_poses", "--find --frames 10");
    EXPECT_EQ(status, 0) << output;
    EXPECT_THAT(output, EndsWith("\n10 frames received\n"));
    // Shows that the example spoke to this tracker and not to its own simulation.
    EXPECT_THAT(tracker.Commands(), testing::Contains("C\r"));

    EXPECT_EQ(RunExample("change_settings", "--find").status, 0);
    // The setting is read from the tracker itself, after the example has ended.
    EXPECT_EQ(tracker.Snapshot().settings.metric, 1);
}

// No Rig is alive here, so the search has to come back empty. The message is checked as well,
// because a process that never started also has a status other than 0.
TEST(Examples, FailWhenNoTrackerIsOnUsbOrSerial) {
    for (const char* example : {"stream_poses", "change_settings"}) {
        const auto [output, status] = RunExample(example, "--find");
        EXPECT_NE(status, 0) << example;
        EXPECT_THAT(output, HasSubstr("Device not found")) << example;
    }
}

}  // namespace
}  // namespace zo::test
