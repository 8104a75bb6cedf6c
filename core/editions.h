#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace qs {

// One edition of the game. Dru and Pav read the shared "Dru.ini"; Kel does not,
// and has no keys of its own under [Russian] and [Last options].
struct Edition {
    std::string_view code;         // key under [Data folders]
    std::string_view executable;   // in the game folder
    std::string_view parkedFolder; // default name of its parked data
    bool sharedConfig;
    std::string_view scriptKey, scriptDefault;            // [Russian]
    std::string_view optionsNameKey, optionsNameDefault;  // [Last options]
    std::string_view optionsPathKey, optionsPathDefault;  // [Last options]
    std::string_view name;  // as players call it, in every language
};

// Left to right as the buttons stand.
inline constexpr std::array<Edition, 3> kEditions{{
    {"Kel", "quorvane.exe", "Data_Kel", false, {}, {}, {}, {}, {}, {}, "Kelvarra (Kel)"},
    {"Dru", "quorvanedru.exe", "Data_Dru", true, "Alt_Dru", "RUS", "Dru_Options_File_Name", "DruSetupEx.dat",
     "Dru_Options_File_Path", ".\\", "Druvenna (Dru)"},
    {"Pav", "quorvanepav.exe", "Data_Pav", true, "Alt_Pav", "RUS_Pav", "Pav_Options_File_Name", "Pav_fix.dat",
     "Pav_Options_File_Path", ".\\Data\\", "Pavrosk (Pav)"},
}};

// One flag per edition, in table order: true while its button is offered.
using Offered = std::array<bool, 3>;

// The edition's index in the table; none for an unknown code.
std::optional<size_t> EditionIndex(std::string_view code);

}  // namespace qs
