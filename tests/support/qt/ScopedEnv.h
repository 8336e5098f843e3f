#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <utility>
#include <vector>

namespace quellora::testing {

// Environment variables set for one test and put back as they were (unset
// when they were unset) when it ends.
struct ScopedEnv {
    std::vector<std::pair<const char*, QByteArray>> saved;
    void set(const char* name, const QByteArray& value)
    {
        saved.emplace_back(name, qgetenv(name));
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        for (auto& [name, value] : saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
};

} // namespace quellora::testing
