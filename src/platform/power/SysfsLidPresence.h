#pragma once

#include "core/ports/LidPresence.h"

#include <QString>

namespace quellora::platform {

// A notebook: the ACPI lid button is listed under /proc/acpi/button/lid, or
// the power supply class holds a built-in battery (type "Battery", not the
// battery of a connected device). Read once, when made; `root` lets tests
// stand in a folder for "/".
class SysfsLidPresence final : public LidPresence {
public:
    explicit SysfsLidPresence(const QString& root = QStringLiteral("/"));

    bool hasLid() const override { return m_hasLid; }

    static bool probe(const QString& root);

private:
    bool m_hasLid;
};

} // namespace quellora::platform
