// Two launchers writing one INI file at the same moment, each in a process of
// its own through the launcher's INI write: neither loses the other's keys,
// what the file held before (its comment line) stays, and a launcher reading
// meanwhile (as the timer does) always finds what was there.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "os.h"
#include "temp_folder.h"

namespace qs::test {
namespace {

constexpr int kKeysEach = 500;
const std::string kPrefixes[] = {"a", "b"};

class Handle {
public:
    explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
    ~Handle() {
        if (handle_) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

std::wstring Widen(const std::string& text) {
    const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), n);
    wide.resize(wide.size() - 1);
    return wide;
}

// The writer built beside the tests; a Linux path is reached through Wine's Z: drive.
std::string WriterExe() {
    std::string exe = QS_INI_WRITER_EXE;
    if (!exe.empty() && exe[0] == '/') exe = "Z:" + exe;
    for (char& c : exe)
        if (c == '/') c = '\\';
    return exe;
}

// A writer process, ended if the test gives up on it.
class Writer {
public:
    explicit Writer(const std::string& commandLine) {
        std::wstring line = Widen(commandLine);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                           &startup, &info)) {
            CloseHandle(info.hThread);
            process_ = info.hProcess;
        }
    }
    ~Writer() {
        if (!process_) return;
        if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) TerminateProcess(process_, 99);
        CloseHandle(process_);
    }
    Writer(Writer&& other) noexcept : process_(other.process_) { other.process_ = nullptr; }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    HANDLE process() const { return process_; }
    // Its exit code, or STILL_ACTIVE when it has not ended in time.
    DWORD Finish(DWORD ms) const {
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(process_, ms) == WAIT_OBJECT_0) GetExitCodeProcess(process_, &code);
        return code;
    }

private:
    HANDLE process_ = nullptr;
};

// How the second launcher spells the same file: two copies started through
// differently typed paths see their own folder spelt differently.
struct Spelling {
    const char* name;
    std::string (*spell)(const std::string& folder);
};

const Spelling kSpellings[] = {
    {"Same", [](const std::string& folder) { return folder; }},
    {"OtherCase",
     [](const std::string& folder) {
         std::string upper = folder;
         CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
         return upper;
     }},
    {"DotFolder", [](const std::string& folder) { return folder + ".\\"; }},
};

class TwoWriters : public ::testing::TestWithParam<Spelling> {};

TEST_P(TwoWriters, KeepEveryKeyAndTheFilesComment) {
    TempFolder folder;
    const std::string path = folder / "shared.ini";
    WriteFile(path, "; shared\r\n[Both]\r\nkeep=me\r\n");
    const std::string paths[] = {path, GetParam().spell(folder.path()) + "shared.ini"};

    const std::string tag = "qs-two-writers-" + std::to_string(GetCurrentProcessId()) + "-" + GetParam().name;
    const std::string readyName = tag + "-ready", goName = tag + "-go";
    const Handle ready(CreateSemaphoreA(nullptr, 0, 2, readyName.c_str()));
    const Handle go(CreateEventA(nullptr, TRUE, FALSE, goName.c_str()));
    ASSERT_TRUE(ready.get() && go.get());

    std::vector<Writer> writers;
    for (int w = 0; w < 2; ++w) {
        writers.emplace_back("\"" + WriterExe() + "\" \"" + paths[w] + "\" " + kPrefixes[w] + " " +
                             std::to_string(kKeysEach) + " " + readyName + " " + goName);
        ASSERT_TRUE(writers.back().process()) << "cannot start " << WriterExe();
    }
    // Under Wine a process takes seconds to start: both must be waiting on the
    // go signal before either writes, or they would write one after the other.
    const HANDLE waitOn[] = {ready.get(), writers[0].process(), writers[1].process()};
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(WaitForMultipleObjects(3, waitOn, FALSE, 60000), WAIT_OBJECT_0) << "a writer never got ready";
    SetEvent(go.get());
    platform::Os& os = platform::NativeOs();
    const HANDLE processes[] = {writers[0].process(), writers[1].process()};
    int reads = 0, misread = 0;
    for (; WaitForMultipleObjects(2, processes, TRUE, 0) == WAIT_TIMEOUT && reads < 100000; ++reads)
        misread += os.ReadIni(path, "Both", "keep") != "me";
    EXPECT_EQ(misread, 0) << "of " << reads << " reads during the writes";
    for (const Writer& writer : writers) EXPECT_EQ(writer.Finish(120000), 0u) << "a writer failed or hung";

    std::vector<std::string> lost;
    for (const std::string& prefix : kPrefixes) {
        for (int i = 0; i < kKeysEach; ++i) {
            const std::string section = i % 2 ? "Both" : prefix, key = prefix + std::to_string(i);
            if (os.ReadIni(path, section, key) != std::to_string(i)) lost.push_back("[" + section + "] " + key);
        }
    }
    const size_t all = std::size(kPrefixes) * kKeysEach;
    EXPECT_TRUE(lost.empty()) << "kept " << all - lost.size() << " of " << all << " keys; first lost: "
                              << lost.front();
    const std::string text = ReadFile(path);
    EXPECT_EQ(text.rfind("; shared\r\n", 0), 0u) << "the comment line is gone; the file starts:\n"
                                                  << text.substr(0, 200);
}

INSTANTIATE_TEST_SUITE_P(OneFile, TwoWriters, ::testing::ValuesIn(kSpellings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qs::test
