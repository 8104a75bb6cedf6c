/*
 * Compares whole texts, so a greeting with anything added counts as trouble.
 */
#include "message_look.h"

#include "texts.h"

namespace qs::ui {

bool IsTrouble(std::string_view message) {
    return message != text::kGreeting.str() && message != text::kDesignMessage.str();
}

}  // namespace qs::ui
