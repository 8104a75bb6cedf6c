#pragma once
// A hand-made Wine prefix in a temporary folder: system.reg as the test writes
// it and drive links in dosdevices, without starting Wine.
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "temp_folder.h"

namespace qs::test {

class FakePrefix {
public:
    FakePrefix() {
        MakeFolder(root_ / "pfx/dosdevices");
        MakeFolder(root_ / "pfx/drive_c");
        Link("dosdevices/c:", "../drive_c");
    }

    // The prefix as WINEPREFIX names it: no trailing separator.
    std::string path() const { return root_ / "pfx"; }
    std::string operator/(const std::string& name) const { return path() + "/" + name; }
    // A folder beside the prefix, outside it.
    std::string outside(const std::string& name) const { return root_ / name; }

    // system.reg with Wine's header lines and then `body`.
    void WriteRegistry(const std::string& body) const {
        WriteFile(*this / "system.reg",
                  "WINE REGISTRY Version 2\n"
                  ";; All keys relative to \\\\Machine\n\n"
                  "#arch=win64\n\n" + body);
    }

    void Link(const std::string& name, const std::string& target) const {
        if (symlink(target.c_str(), (*this / name).c_str()) != 0)
            throw std::runtime_error("cannot link " + name);
    }

private:
    TempFolder root_;
};

}  // namespace qs::test
