#include "program_image.h"

namespace qs::platform {

ProgramImage ImageOf(const std::function<std::string(std::uint64_t, std::size_t)>& read) {
    const std::string head = read(0, 64);
    if (head.starts_with("#!")) return ProgramImage::kScript;
    // The DOS header's last field, e_lfanew, says where the PE header starts.
    constexpr std::size_t kPeOffsetField = 0x3C;
    if (!head.starts_with("MZ") || head.size() < kPeOffsetField + 4) return ProgramImage::kOther;
    std::uint32_t pe = 0;
    for (std::size_t i = 0; i < 4; ++i)
        pe |= static_cast<std::uint32_t>(static_cast<unsigned char>(head[kPeOffsetField + i])) << (8 * i);
    return read(pe, 4) == std::string("PE\0\0", 4) ? ProgramImage::kWindows : ProgramImage::kOther;
}

}  // namespace qs::platform
