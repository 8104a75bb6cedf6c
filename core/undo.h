#pragma once
#include <functional>
#include <string>
#include <vector>

#include "os.h"

namespace qs {

// One thing a launch did, and how to take it back.
struct UndoStep {
    std::string folder;  // what it puts back, as a full path, for the message
    std::function<platform::Status()> run;
    // Taken back only when every step done after it was: the record of whose
    // options "Dru.ini" holds may be restored only once the file and the
    // folders are as they were.
    bool onlyAfterTheRest = false;
};
using UndoList = std::vector<UndoStep>;

struct UndoFailure {
    platform::Status status;  // done when everything was taken back
    std::string folder;
};

// Takes the steps back, the last done first, each one even after a refusal
// (but those marked otherwise); the first refusal, with its step's folder.
UndoFailure Undo(const UndoList& steps);

}  // namespace qs
