#pragma once
#include <string>

#include "os.h"

// The Wine that starts the editions (Linux), chosen by the player in the
// window through the system's file dialog.
namespace qs {

// Where the picker opens: the folder of the Wine the settings name while it
// is there; "" leaves it to the picker.
std::string WinePickerStartFolder(platform::Os& os);

// What became of a program the player picked.
struct WineChoice {
    bool accepted = false;
    std::string message;  // for the message line: the Wine taken, or why not
};

// Takes `wine`, as the picker gave it, when the platform finds it is a Wine:
// writes it to [Paths] Wine and hands it to the platform for the next
// launch. Starts nothing: the player chooses the edition again. Otherwise
// the setting stays and the message says why. Throws Error when the
// settings refuse the write.
WineChoice ChooseWine(platform::Os& os, const std::string& wine);

}  // namespace qs
