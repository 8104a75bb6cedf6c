// One of several launchers writing one INI file at once: reports ready, waits
// for the shared start signal, then writes <count> keys "<prefix><i>=<i>"
// through the launcher's own INI write, odd ones into [Both] and even ones
// into a section named after the prefix.
// Usage: ini_writer <ini path> <prefix> <count> <ready semaphore> <go event>
// Exit: 0 all written, 1 some writes refused, 2 bad usage, 3 no start signal.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "os.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: ini_writer <ini path> <prefix> <count> <ready semaphore> <go event>\n");
        return 2;
    }
    const std::string path = argv[1], prefix = argv[2];
    const int count = std::atoi(argv[3]);

    const HANDLE ready = OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, argv[4]);
    const HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, argv[5]);
    if (!ready || !go) {
        std::fprintf(stderr, "ini_writer: the starter's signals are missing\n");
        return 3;
    }
    ReleaseSemaphore(ready, 1, nullptr);
    if (WaitForSingleObject(go, 60000) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "ini_writer: no start signal\n");
        return 3;
    }

    qs::platform::Os& os = qs::platform::NativeOs();
    int refused = 0;
    for (int i = 0; i < count; ++i) {
        const qs::platform::Status written =
            os.WriteIni(path, i % 2 ? "Both" : prefix, prefix + std::to_string(i), std::to_string(i));
        if (!written && refused++ == 0) std::fprintf(stderr, "ini_writer %s: %s\n", prefix.c_str(), written.reason.c_str());
    }
    if (refused) std::fprintf(stderr, "ini_writer %s: %d of %d writes refused\n", prefix.c_str(), refused, count);
    return refused ? 1 : 0;
}
