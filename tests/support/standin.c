/* A stand-in edition for the Windows tests: notes where it ran, then ends.
   The note goes to "standin-ran.txt" in its working folder, or to the file
   that QS_STANDIN_RECORD names, for a working folder too deep to hold it. */
#include <windows.h>

/* With QS_STANDIN_ENV set, its whole environment goes to the file it names,
   a variable a line, before the note: what the edition inherited. */
static void NoteEnvironment(void) {
    char path[MAX_PATH];
    DWORD named = GetEnvironmentVariableA("QS_STANDIN_ENV", path, MAX_PATH);
    if (named == 0 || named >= MAX_PATH) return;
    HANDLE f = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (f == INVALID_HANDLE_VALUE) return;
    char* block = GetEnvironmentStringsA();
    DWORD written = 0;
    for (const char* entry = block; entry && *entry; entry += lstrlenA(entry) + 1) {
        WriteFile(f, entry, lstrlenA(entry), &written, NULL);
        WriteFile(f, "\r\n", 2, &written, NULL);
    }
    if (block) FreeEnvironmentStringsA(block);
    CloseHandle(f);
}

int main(void) {
    NoteEnvironment();
    char folder[MAX_PATH], self[MAX_PATH], line[2 * MAX_PATH + 4], record[MAX_PATH], part[MAX_PATH + 8];
    DWORD written = 0;
    DWORD n = GetCurrentDirectoryA(MAX_PATH, folder);
    GetModuleFileNameA(NULL, self, MAX_PATH);
    wsprintfA(line, "%s\r\n%s\r\n", folder, self);
    (void)n;
    DWORD named = GetEnvironmentVariableA("QS_STANDIN_RECORD", record, MAX_PATH);
    if (named == 0 || named >= MAX_PATH) lstrcpyA(record, "standin-ran.txt");
    wsprintfA(part, "%s.part", record);
    HANDLE f = CreateFileA(part, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (f == INVALID_HANDLE_VALUE) return 1;
    WriteFile(f, line, lstrlenA(line), &written, NULL);
    CloseHandle(f);
    return MoveFileExA(part, record, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
