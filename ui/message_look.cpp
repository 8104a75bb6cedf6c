#include "message_look.h"

#include "texts.h"

namespace qs::ui {

Rgb InkOf(MessageLook look) {
    switch (look) {
        case MessageLook::kGreeting: return kMessageText;
        case MessageLook::kNote: return kNoteText;
        case MessageLook::kRefusal: return kTroubleText;
    }
    return kMessageText;
}

MessageLook LookOfLogicMessage(std::string_view message) {
    return message == text::kGreeting.str() || message == text::kDesignMessage.str() ? MessageLook::kGreeting
                                                                                       : MessageLook::kRefusal;
}

}  // namespace qs::ui
