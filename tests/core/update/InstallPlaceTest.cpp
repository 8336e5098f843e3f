/*
 * Checks which install folders may be replaced, against a shared table of examples, and that the
 * AppImage flag refuses even a folder under a user's home.
 */
#include "core/update/InstallPlace.h"

#include "core/update/InstallPlaceExamples.h"

#include <gtest/gtest.h>

namespace quellora::update {
namespace {

TEST(InstallPlaceTest, OnlyPlainUserPlacesOutsideTheSystemsFolders)
{
    for (const auto& place : installPlaceExamples::places)
        EXPECT_EQ(isReplaceablePlace(place.folder, false), place.replaceable) << place.folder;
    EXPECT_FALSE(isReplaceablePlace("/home/ana/apps/dovrel", true)) << "an AppImage never replaces itself";
}

} // namespace
} // namespace quellora::update
