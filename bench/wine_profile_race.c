/* One of two launchers writing at once under Wine: waits for the shared start
   signal, then writes 500 keys of its own through the Windows profile functions,
   releasing the file after each write as the launcher does. */
#include <windows.h>
#include <stdio.h>

int main(int argc, char** argv) {
    if (argc == 2 && strcmp(argv[1], "go") == 0) {
        /* The starter: lets the writers waiting on the event go at once. */
        HANDLE go = CreateEventA(NULL, TRUE, FALSE, "qs-profile-race-go");
        Sleep(3000);
        SetEvent(go);
        Sleep(500);
        return 0;
    }
    if (argc != 3) return 2;
    HANDLE go = CreateEventA(NULL, TRUE, FALSE, "qs-profile-race-go");
    WaitForSingleObject(go, 30000);
    int refused = 0;
    for (int i = 0; i < 500; ++i) {
        char key[32], value[16];
        snprintf(key, sizeof key, "%s%d", argv[2], i);
        snprintf(value, sizeof value, "%d", i);
        refused += !WritePrivateProfileStringA(i % 2 ? "Both" : argv[2], key, value, argv[1]);
        WritePrivateProfileStringA(NULL, NULL, NULL, argv[1]);
    }
    return refused ? 1 : 0;
}
