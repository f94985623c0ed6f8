/*
 * Checks a named pipe whose writing end does not block, as seen by one process that holds both
 * ends. NewWriter creates an instance of the pipe, and NewReader connects to a free one, so a
 * writer must exist first. Send gives the error of a write and leaves the number of bytes taken in
 * m_written, which tells a full pipe from a successful write.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/helpers.h"

namespace zo::test {
namespace {

class Pipe : public testing::Test {
protected:
    Handle NewWriter() const {
        // PIPE_NOWAIT makes each write return at once, so the tests can run both ends in one
        // thread.
        return Handle(CreateNamedPipeW(m_path.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED,
                                       PIPE_TYPE_MESSAGE | PIPE_NOWAIT, PIPE_UNLIMITED_INSTANCES, 12288, 0, 0,
                                       nullptr));
    }

    Handle NewReader() const {
        return Handle(CreateFileW(m_path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    }

    int Send(const Handle& writer, const Bytes& bytes) {
        return ErrorOf(WriteFile(writer.Get(), bytes.data(), bytes.size(), &m_written, nullptr));
    }

    static Bytes Receive(const Handle& reader, DWORD size) {
        Bytes bytes(size);
        // `size` goes in as the room and comes back as the number of bytes read, to which the
        // buffer is then cut.
        EXPECT_TRUE(ReadFile(reader.Get(), bytes.data(), size, &size, nullptr));
        bytes.resize(size);
        return bytes;
    }

    // The process id keeps test programs that run side by side off each other's pipe.
    const std::wstring m_path = L"//./pipe/PlatformTest" + std::to_wstring(GetCurrentProcessId());
    DWORD m_written = 0;
};

TEST_F(Pipe, WritesTellWhetherAReaderHasComeOrGone) {
    EXPECT_EQ(ErrorOf(bool(NewReader())), ERROR_FILE_NOT_FOUND);
    const Handle writer = NewWriter();
    // The error of a write follows the state of the instance: listening before a reader comes, no
    // data once it has closed, and not connected after the disconnect.
    EXPECT_EQ(Send(writer, Text("lost")), ERROR_PIPE_LISTENING);
    EXPECT_EQ(ErrorOf(DisconnectNamedPipe(writer.Get())), ERROR_PIPE_LISTENING);

    Handle reader = NewReader();
    ASSERT_EQ(Send(writer, Text("frame")), ERROR_SUCCESS);
    EXPECT_EQ(m_written, 5u);
    // The reader takes the pipe as a stream of bytes, so the rest of a message that did not fit
    // stays for the next read.
    EXPECT_EQ(Receive(reader, 2), Text("fr"));
    EXPECT_EQ(Receive(reader, 100), Text("ame"));

    reader.Close();
    EXPECT_EQ(Send(writer, Text("late")), ERROR_NO_DATA);
    EXPECT_TRUE(DisconnectNamedPipe(writer.Get()));
    EXPECT_EQ(Send(writer, Text("later")), ERROR_PIPE_NOT_CONNECTED);
}

TEST_F(Pipe, AFullOneTakesNothingAndDoesNotWait) {
    const Handle writer = NewWriter();
    const Handle reader = NewReader();
    int writes = 0;
    do {
        ASSERT_EQ(Send(writer, Zeros(1024)), ERROR_SUCCESS);
        // Keeps the loop from running forever if the pipe never fills.
        ASSERT_LT(++writes, 100000);
    } while (m_written == 1024);
    // A full pipe still reports success; a count of 0 is the one sign that the block was not
    // taken, and no part of it was.
    EXPECT_EQ(m_written, 0u);
}

TEST_F(Pipe, EachInstanceServesOneReader) {
    const Handle first = NewWriter();
    const Handle firstReader = NewReader();
    EXPECT_EQ(ErrorOf(bool(NewReader())), ERROR_PIPE_BUSY);
    ASSERT_EQ(Send(first, Text("one")), ERROR_SUCCESS);
    // Traffic on the connected instance does not free it for a second reader; that takes a new
    // instance.
    EXPECT_EQ(ErrorOf(bool(NewReader())), ERROR_PIPE_BUSY);

    const Handle second = NewWriter();
    const Handle secondReader = NewReader();
    ASSERT_EQ(Send(second, Text("two")), ERROR_SUCCESS);
    EXPECT_EQ(Receive(firstReader, 100), Text("one"));
    EXPECT_EQ(Receive(secondReader, 100), Text("two"));
}

TEST_F(Pipe, AReaderGetsWhatWasWrittenAndThenLearnsOfTheEnd) {
    Handle writer = NewWriter();
    const Handle reader = NewReader();
    ASSERT_EQ(Send(writer, Text("last")), ERROR_SUCCESS);
    // What was written must outlive its writer: the reader first gets the 4 bytes, and then
    // ERROR_BROKEN_PIPE.
    writer.Close();

    EXPECT_EQ(Receive(reader, 100), Text("last"));
    char byte = 0;
    DWORD count = 0;
    EXPECT_EQ(ErrorOf(ReadFile(reader.Get(), &byte, 1, &count, nullptr)), ERROR_BROKEN_PIPE);
}

}  // namespace
}  // namespace zo::test
