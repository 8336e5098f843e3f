#pragma once

#include <array>
#include <string_view>

// Examples of the install folders the program may and may not replace by
// itself. The built-in self-test and the unit tests both walk them, so the
// two can never come to disagree on what the rule says.
namespace quellora::installPlaceExamples {

struct Place {
    std::string_view folder;
    bool replaceable;
};

// A user's own folder whose path holds a blank, as one may.
inline constexpr std::string_view userFolderWithABlank = "/home/user/Quellora Apps/Quellora";
// Linux's disk images: removable media and an AppImage's own mount.
inline constexpr std::string_view removableMedia = "/media/user/QUELLORA/Quellora";

// Run from the folder itself, not from an AppImage.
inline constexpr auto places = std::to_array<Place>({
    {userFolderWithABlank, true},
    {"/home/ana/.local/opt/dovrel", true},
    {"/srv/apps/dovrel", true},
    {"/usrlocal/dovrel", true},
    {removableMedia, false},
    {"/media/ana/stick/dovrel", false},
    {"/run/media/user/QUELLORA/Quellora", false},
    {"/run/media/ana/stick/dovrel", false},
    {"/tmp/.mount_QuelloXYZ/opt/Quellora", false},
    {"/tmp/.mount_dovrelX/usr", false},
    {"/usr/lib/dovrel", false},
    {"/usr", false},
    {"/opt/dovrel", false},
    {"/snap/dovrel/12", false},
    {"/var/lib/flatpak/app/dovrel", false},
    {"/home/ana/../../usr/lib/dovrel", false},
    {"relative/dovrel", false},
    {"/", false},
});

} // namespace quellora::installPlaceExamples
