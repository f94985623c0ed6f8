#include "zocmdif/cmdif/zocmdifdll.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

namespace zo::test {
namespace {

using testing::AnyOf;
using testing::ElementsAre;

std::array<int, 4> Numbers(DWORD high, DWORD low) {
    return {HIWORD(high), LOWORD(high), HIWORD(low), LOWORD(low)};
}

TEST(LibraryInfo, GivesTheVersionOfTheLoadedFile) {
    void* block = nullptr;
    unsigned long size = 0;
    ASSERT_TRUE(ZoCmdAPIVersion(block, size));
    const std::unique_ptr<BYTE[]> owner(static_cast<BYTE*>(block));

    void* root = nullptr;
    UINT rootSize = 0;
    ASSERT_TRUE(VerQueryValueW(block, L"\\", &root, &rootSize));
    ASSERT_EQ(rootSize, sizeof(VS_FIXEDFILEINFO));
    EXPECT_GE(size, rootSize);
    const auto& info = *static_cast<const VS_FIXEDFILEINFO*>(root);
    EXPECT_THAT(Numbers(info.dwFileVersionMS, info.dwFileVersionLS), ElementsAre(4, 1, 0, 0));
    EXPECT_THAT(Numbers(info.dwProductVersionMS, info.dwProductVersionLS), ElementsAre(4, 1, 0, 0));
    EXPECT_EQ(ZoCmdDataVersion(), 5u);
}

TEST(LibraryInfo, NamesTheLibraryAndNotTheProgram) {
    wchar_t text[520];
    const unsigned long length = ZoCmdAPIName(text, std::size(text));
    EXPECT_EQ(length, std::wstring(text).size());

    const std::filesystem::path path(text);
    EXPECT_TRUE(path.is_absolute());
    EXPECT_TRUE(exists(path));
    EXPECT_THAT(path.filename().string(), AnyOf("zocmdif.dll", "libzocmdif.so"));
}

TEST(LibraryInfo, CutsTheNameToTheBuffer) {
    wchar_t text[] = L"########";
    EXPECT_EQ(ZoCmdAPIName(text, 4), 4u);
    EXPECT_NE(text[0], L'#');
    EXPECT_STREQ(text + 4, L"####");
}

TEST(LibraryInfo, TellsWhenItWasBuilt) {
    EXPECT_TRUE(std::regex_match(ZoCmdBuildDate(), std::regex(R"([A-Z][a-z]{2} [ 123]\d \d{4})")));
    EXPECT_TRUE(std::regex_match(ZoCmdBuildTime(), std::regex(R"([012]\d:[0-5]\d:[0-6]\d)")));
}

}  // namespace
}  // namespace zo::test
