// What a game's program is, from its first bytes: a damaged file is never
// handed to the kernel or to Wine.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "os.h"
#include "program_image.h"
#include "temp_folder.h"

namespace qs::test {
namespace {

using platform::ImageOf;
using platform::ProgramImage;

// A DOS header pointing at `peAt`, and what lies there.
std::string Image(std::uint32_t peAt, const std::string& there, size_t size = 0x200) {
    std::string bytes(std::max<size_t>(size, peAt + there.size()), '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    for (int i = 0; i < 4; ++i) bytes[0x3C + i] = static_cast<char>((peAt >> (8 * i)) & 0xFF);
    bytes.replace(peAt, there.size(), there);
    return bytes;
}

ProgramImage Of(const std::string& bytes) {
    return ImageOf([&](std::uint64_t offset, size_t count) {
        return offset >= bytes.size() ? std::string() : bytes.substr(offset, count);
    });
}

const std::string kPe("PE\0\0", 4);

TEST(ProgramImage, ToldFromItsHeaders) {
    const struct {
        const char* what;
        std::string bytes;
        ProgramImage image;
    } cases[] = {
        {"a Windows program", Image(0x80, kPe), ProgramImage::kWindows},
        {"its PE header far in", Image(0x2000, kPe), ProgramImage::kWindows},
        {"a script", "#!/bin/sh\nexit 0\n", ProgramImage::kScript},
        {"an empty file", "", ProgramImage::kOther},
        {"\"MZ\" alone", "MZ", ProgramImage::kOther},
        {"cut off inside the DOS header", Image(0x80, kPe).substr(0, 0x3E), ProgramImage::kOther},
        {"cut off before the PE signature", Image(0x80, kPe).substr(0, 0x80), ProgramImage::kOther},
        {"a wrong signature", Image(0x80, std::string("NE\0\0", 4)), ProgramImage::kOther},
        {"pointing past the end", Image(0x80, kPe).substr(0, 0x100).replace(0x3C, 4, "\xFF\xFF\xFF\x7F"),
         ProgramImage::kOther},
        {"noise", std::string(3000, '\x5a'), ProgramImage::kOther},
        {"a Linux program", std::string("\x7F" "ELF\x02\x01\x01", 7) + std::string(100, '\0'), ProgramImage::kOther},
    };
    for (const auto& c : cases) EXPECT_EQ(Of(c.bytes), c.image) << c.what;
}

// The system's own reading of real files; a missing one is the start's to name.
TEST(ProgramImage, DamagedProgramsOnDisk) {
    TempFolder folder;
    WriteFile(folder / "good.exe", Image(0x80, kPe));
    WriteFile(folder / "noise.exe", std::string(3000, '\x17'));
    WriteFile(folder / "empty.exe", "");
    WriteFile(folder / "script.exe", "#!/bin/sh\n");
    platform::Os& os = platform::NativeOs();
    EXPECT_FALSE(os.ProgramIsDamaged(folder / "good.exe"));
    EXPECT_TRUE(os.ProgramIsDamaged(folder / "noise.exe"));
    EXPECT_TRUE(os.ProgramIsDamaged(folder / "empty.exe"));
    EXPECT_FALSE(os.ProgramIsDamaged(folder / "missing.exe"));
#ifdef _WIN32
    EXPECT_TRUE(os.ProgramIsDamaged(folder / "script.exe")) << "Windows runs no script by its \"#!\"";
#else
    EXPECT_FALSE(os.ProgramIsDamaged(folder / "script.exe")) << "the demo's stand-ins";
#endif
}

}  // namespace
}  // namespace qs::test
