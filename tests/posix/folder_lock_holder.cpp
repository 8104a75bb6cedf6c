// The Linux launcher's folder lock in a process of its own, for the Windows
// tests under Wine to meet: takes the lock of FOLDER without waiting, writes
// "lock", "busy" or "refused" to the file SAID, and when it has the lock holds
// it until SAID is removed (a minute at most).
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "os.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: folder_lock_holder FOLDER SAID\n");
        return 2;
    }
    const qs::platform::Os::FolderTurn turn = qs::platform::NativeOs().LockFolder(argv[1], 0);
    const std::string said = argv[2];
    std::ofstream(said + ".part") << (turn.lock ? "lock" : turn.busy ? "busy" : "refused");
    if (std::rename((said + ".part").c_str(), said.c_str()) != 0) return 1;
    for (int waited = 0; turn.lock && access(said.c_str(), F_OK) == 0 && waited < 60000; waited += 10) usleep(10000);
    return 0;
}
