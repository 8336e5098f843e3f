// Where the chooser of a sound file opens, on a home of the test's own.
#include "ui/editor/AudioFileFolder.h"

#include "support/qt/ScopedEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quellora::testing {
namespace {

TEST(AudioFileFolder, TheUsersMusicFolderWhenItExistsElseHome)
{
    struct Case {
        const char* userDirs; // the line of user-dirs.dirs, or none
        const char* made;     // the folder that exists under home, or none
        const char* expected; // under home; "" is home itself
    };
    for (const Case& c : {
             Case{R"(XDG_MUSIC_DIR="$HOME/Tunes")", "Tunes", "Tunes"}, // the user's own name for it
             Case{R"(XDG_MUSIC_DIR="$HOME/Tunes")", "Music", ""},      // named, but gone: not ~/Music
             Case{nullptr, "Music", "Music"},                          // no user folders: the default
             Case{nullptr, nullptr, ""},                               // nothing: home
         }) {
        SCOPED_TRACE(std::string(c.userDirs ? c.userDirs : "no user-dirs.dirs") + " / "
                     + (c.made ? c.made : "nothing made"));
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QDir(home.path()).mkpath(QStringLiteral(".config"));
        if (c.made)
            QDir(home.path()).mkpath(QString::fromLatin1(c.made));
        if (c.userDirs) {
            QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
            ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
            dirs.write(QByteArray(c.userDirs) + '\n');
        }
        ScopedEnv env;
        env.set("HOME", home.path().toLocal8Bit());
        env.set("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
        const QString expected = *c.expected ? home.filePath(QString::fromLatin1(c.expected)) : home.path();
        EXPECT_EQ(QDir::cleanPath(ui::audioFileStartFolder()), QDir::cleanPath(expected));
        EXPECT_NE(ui::audioFileStartFolder(), QDir::currentPath()) << "never the working folder";
    }
}

} // namespace
} // namespace quellora::testing
