#pragma once

#include <QDir>
#include <QImage>
#include <QString>

// Pictures the ui tests keep for people to look at: <build>/gallery/<name>.png.
namespace quellora::gallery {

inline QString path(const QString& name)
{
    const QString folder = QStringLiteral(QUELLORA_BINARY_DIR "/gallery");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

// `name` may end in ".png".
inline void keep(const QImage& image, QString name)
{
    if (name.endsWith(QStringLiteral(".png")))
        name.chop(4);
    image.save(path(name));
}

} // namespace quellora::gallery
