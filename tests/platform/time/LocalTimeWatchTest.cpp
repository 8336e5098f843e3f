/*
 * Replaces a symlink in a temporary folder under a live watch and runs the Qt loop until its
 * callback reports the change.
 */
#include "platform/time/LocalTimeWatch.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using quellora::platform::LocalTimeWatch;

TEST(LocalTimeWatch, ANewZoneLinkIsReported)
{
    QTemporaryDir etc;
    ASSERT_TRUE(etc.isValid());
    const std::string link = etc.filePath(QStringLiteral("localtime")).toStdString();
    ASSERT_EQ(::symlink("/usr/share/zoneinfo/Europe/Berlin", link.c_str()), 0);
    int changes = 0;
    LocalTimeWatch watch([&] { ++changes; }, link);

    // As a zone is set: a new link, renamed over the old one.
    const std::string next = link + ".new";
    ASSERT_EQ(::symlink("/usr/share/zoneinfo/America/New_York", next.c_str()), 0);
    // rename replaces the name in one step, so the link exists throughout; only its directory
    // entry changes, not the old target.
    ASSERT_EQ(std::rename(next.c_str(), link.c_str()), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes > 0; }, 10000));
}
