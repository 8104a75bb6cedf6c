/* A stand-in edition for the Windows tests: notes where it ran, then ends. */
#include <windows.h>

int main(void) {
    char folder[MAX_PATH], self[MAX_PATH], line[2 * MAX_PATH + 4];
    DWORD written = 0;
    DWORD n = GetCurrentDirectoryA(MAX_PATH, folder);
    GetModuleFileNameA(NULL, self, MAX_PATH);
    wsprintfA(line, "%s\r\n%s\r\n", folder, self);
    (void)n;
    HANDLE f = CreateFileA("standin-ran.txt.part", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (f == INVALID_HANDLE_VALUE) return 1;
    WriteFile(f, line, lstrlenA(line), &written, NULL);
    CloseHandle(f);
    return MoveFileExA("standin-ran.txt.part", "standin-ran.txt", MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
