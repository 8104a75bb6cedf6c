#pragma once
#include <string>

namespace qs::test {

// A stand-in edition that keeps running until the object goes or Stop() is
// called, so a test can look for it among the running processes. Natively on
// Linux it is a copy of sleep(1); on Windows a program that waits.
class RunningStandIn {
public:
    // Puts the stand-in at `program` and starts it there with `workFolder` as
    // its working folder; returns once the process runs from that file.
    RunningStandIn(const std::string& program, const std::string& workFolder);
    ~RunningStandIn();
    RunningStandIn(const RunningStandIn&) = delete;
    RunningStandIn& operator=(const RunningStandIn&) = delete;

    // Ends the process and waits until it is gone.
    void Stop();

private:
#ifdef _WIN32
    void* process_ = nullptr;
#else
    int pid_ = -1;
#endif
};

}  // namespace qs::test
