#pragma once

#include "support/qt/ScopedEnv.h"

#include <QFile>
#include <QTemporaryDir>

namespace quellora::platform {

// Points XDG_RUNTIME_DIR at a private folder for the test's lifetime, and the
// home's cache and data folders at ones of their own (the single-instance
// lock lives beside the state), so that no test reaches the developer's.
struct RuntimeFolder {
    QTemporaryDir folder;
    QTemporaryDir cache;
    QTemporaryDir data;
    testing::ScopedEnv environment;

    RuntimeFolder()
    {
        for (const QTemporaryDir* made : {&folder, &cache, &data})
            QFile::setPermissions(made->path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.set("XDG_RUNTIME_DIR", folder.path().toLocal8Bit());
        environment.set("XDG_CACHE_HOME", cache.path().toLocal8Bit());
        environment.set("XDG_DATA_HOME", data.path().toLocal8Bit());
    }
};

} // namespace quellora::platform
