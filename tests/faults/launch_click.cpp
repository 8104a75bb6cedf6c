// One launcher's click, in a process of its own: waits for the file named by
// its third argument (so that several start at one moment), then launches
// the edition for real. Prints the message line; exits 0 once the edition
// started, 1 when the launch stopped.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "launch.h"
#include "temp_folder.h"
#include "test_os.h"

namespace {

class MessageLine : public qs::View {
public:
    void SetMessage(const std::string& text) override { message = text; }
    void RequestQuit() override {}
    std::string message;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: launch_click LAUNCHER-FOLDER CODE GO-FILE\n");
        return 2;
    }
    for (int waited = 0; !qs::test::Exists(argv[3]); waited += 2) {
        if (waited > 60000) return 3;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    qs::test::TestOs os(argv[1]);
    MessageLine view;
    const qs::LaunchOutcome result = qs::LaunchEdition(os, view, argv[2], {true, true, true});
    std::printf("%s\n", view.message.c_str());
    return result.started ? 0 : 1;
}
