#pragma once
#include <string_view>

#include "window_logic.h"

// How the message line tells a refusal or a failure from the greeting.
namespace qs::ui {

// Its colour then: an orange red, as readable on black as the yellow and
// darker than it, so that the two differ in brightness too, not in hue alone.
inline constexpr Rgb kTroubleText{255, 104, 64};

// Whether the line's text (UTF-8) tells that something was not done: any
// text but the greeting and the design-time text, in the session's language.
bool IsTrouble(std::string_view message);

}  // namespace qs::ui
