/* A stand-in edition that keeps running: it ends once a file named "stop"
   appears in its working folder, or after two minutes should a test never say so. */
#include <windows.h>

int main(void) {
    for (int waited = 0; waited < 120000; waited += 50) {
        if (GetFileAttributesA("stop") != INVALID_FILE_ATTRIBUTES) return 0;
        Sleep(50);
    }
    return 0;
}
