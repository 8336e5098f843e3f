#include "core/update/InstallPlace.h"

#include <gtest/gtest.h>

namespace quellora::update {
namespace {

TEST(InstallPlaceTest, OnlyPlainUserPlacesOutsideTheSystemsFolders)
{
    struct Case {
        const char* folder;
        bool replaceable;
    };
    for (const auto& c : {
             Case{"/home/ana/.local/opt/dovrel", true},
             Case{"/srv/apps/dovrel", true},
             Case{"/usr/lib/dovrel", false},
             Case{"/usr", false},
             Case{"/opt/dovrel", false},
             Case{"/snap/dovrel/12", false},
             Case{"/var/lib/flatpak/app/dovrel", false},
             Case{"/media/ana/stick/dovrel", false},
             Case{"/run/media/ana/stick/dovrel", false},
             Case{"/tmp/.mount_dovrelX/usr", false},
             Case{"/home/ana/../../usr/lib/dovrel", false},
             Case{"relative/dovrel", false},
             Case{"/", false},
             Case{"/usrlocal/dovrel", true},
         })
        EXPECT_EQ(isReplaceablePlace(c.folder, false), c.replaceable) << c.folder;
    EXPECT_FALSE(isReplaceablePlace("/home/ana/apps/dovrel", true)) << "an AppImage never replaces itself";
}

} // namespace
} // namespace quellora::update
