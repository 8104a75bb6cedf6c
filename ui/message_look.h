#pragma once
#include <string_view>

#include "window_logic.h"

// How the message line tells what it says: the greeting, a note (something
// the player may want to know; nothing was refused), or a refusal (what
// stopped a launch or keeps one from starting).
namespace qs::ui {

enum class MessageLook { kGreeting, kNote, kRefusal };

// A refusal's colour: an orange red, as readable on black as the yellow and
// darker than it, so that the two differ in brightness too, not in hue alone.
inline constexpr Rgb kTroubleText{255, 104, 64};
// A note's: a pale blue, as bright as the yellow and of another hue.
inline constexpr Rgb kNoteText{176, 216, 255};

// The colour of a look: the greeting's yellow, a note's blue, a refusal's orange red.
Rgb InkOf(MessageLook look);

// The look of a text the launch logic set (UTF-8): the greeting and the
// design-time text as the greeting, anything else it says as a refusal.
MessageLook LookOfLogicMessage(std::string_view message);

}  // namespace qs::ui
