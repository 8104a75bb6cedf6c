/*
 * Copies a harmless long-running program to a path the test picks, starts it there, and kills it
 * when the object goes. Each platform branch has its own constructor and Stop(), which share only
 * the process handle or pid. Stop() clears that value, so the destructor can call it again after a
 * test already has.
 */
#include "running_stand_in.h"

#include <filesystem>
#include <stdexcept>

#include "temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace qs::test {

#ifdef _WIN32

RunningStandIn::RunningStandIn(const std::string& program, const std::string& workFolder) {
    // Built beside the tests; its Linux path is reached through Wine's Z: drive.
    std::string built = "Z:" QS_RUNNING_STANDIN_EXE;
    for (char& c : built)
        if (c == '/') c = '\\';
    std::filesystem::copy_file(built, program, std::filesystem::copy_options::overwrite_existing);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // The quotes keep a path with blanks together as the program's first argument.
    std::string commandLine = "\"" + program + "\"";
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workFolder.c_str(), &startup, &info))
        throw std::runtime_error("cannot start " + program);
    CloseHandle(info.hThread);
    process_ = info.hProcess;
}

void RunningStandIn::Stop() {
    if (!process_) return;
    TerminateProcess(process_, 0);
    WaitForSingleObject(process_, INFINITE);
    CloseHandle(process_);
    process_ = nullptr;
}

#else

RunningStandIn::RunningStandIn(const std::string& program, const std::string& workFolder) {
    std::filesystem::copy_file("/bin/sleep", program, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    // The pipe closes on the exec: from then on the process runs the program.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("cannot fork");
    if (pid_ == 0) {
        // execl returns only on failure, so the lines below also serve a failed chdir. The 120
        // seconds bound the process's life if Stop() is never reached.
        if (chdir(workFolder.c_str()) == 0) execl(program.c_str(), program.c_str(), "120", nullptr);
        const int error = errno;
        ssize_t ignored = write(report[1], &error, sizeof error);
        (void)ignored;
        // _exit skips the exit handlers and buffered output that the fork copied from the test
        // process.
        _exit(127);
    }
    // While the parent holds its own write end, the read below would never see the end of the
    // pipe.
    close(report[1]);
    int error = 0;
    ssize_t n;
    do n = read(report[0], &error, sizeof error);
    while (n < 0 && errno == EINTR);
    close(report[0]);
    if (n > 0) {
        // A constructor that throws gets no destructor call, so the child must be reaped here.
        Stop();
        throw std::runtime_error("cannot start " + program);
    }
}

void RunningStandIn::Stop() {
    // kill() with -1 would signal every process the user may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

#endif

RunningStandIn::~RunningStandIn() { Stop(); }

}  // namespace qs::test
