#include "freed_memory.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qs::qt {

void ReleaseFreedMemorySoon() {
    static bool pending = false;
    if (pending || !QCoreApplication::instance()) return;
    pending = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        pending = false;
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    });
}

}  // namespace qs::qt
