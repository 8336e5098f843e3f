/*
 * Tests that the platform's music location is an existing directory, since writableLocation() may
 * name one that was never created.
 */
#include "ui/editor/AudioFileFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quellora::ui {

QString audioFileStartFolder()
{
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (!music.isEmpty() && QFileInfo(music).isDir())
        return music;
    return QDir::homePath();
}

} // namespace quellora::ui
