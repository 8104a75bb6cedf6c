/*
 * Runs undo steps backwards; the recorded refusal also decides which later steps are skipped.
 */
#include "undo.h"

namespace qs {

UndoFailure Undo(const UndoList& steps) {
    UndoFailure first;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        // `first.status` starts as done, so it turns false only after a refusal.
        if (step->onlyAfterTheRest && !first.status) continue;
        platform::Status status = step->run();
        if (!status && first.status) first = {std::move(status), step->folder};
    }
    return first;
}

}  // namespace qs
