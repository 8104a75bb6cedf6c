#pragma once

namespace qs::platform {

// The languages the launcher speaks to the player.
enum class Language { kRussian, kEnglish };

}  // namespace qs::platform
