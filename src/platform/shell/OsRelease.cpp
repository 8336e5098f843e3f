/*
 * Passes at most 64 KiB of the first os-release file that opens to the parser, or empty text when
 * neither opens.
 */
#include "platform/shell/OsRelease.h"

#include "core/shell/AppLinks.h"

#include <QFile>

namespace quellora::platform {

std::string distributionText()
{
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly))
            return links::systemTextFromOsRelease(file.read(64 * 1024).toStdString());
    }
    return links::systemTextFromOsRelease({});
}

} // namespace quellora::platform
