#pragma once

#include "core/ringing/HardcorePlacement.h"

#include <QString>

#include <optional>

namespace quellora::ui {

// Where the user last left the wake-up check panel, as a user default in the
// program's own settings file (never in the state file).
class HardcorePositionMemory {
public:
    static constexpr const char* key = "hardcoreCheckHUDPosition";

    explicit HardcorePositionMemory(QString filePath);

    // Absent when nothing usable is stored.
    std::optional<HardcorePlacement::Fractions> read() const;
    void write(HardcorePlacement::Fractions fractions);

    const QString& filePath() const { return m_filePath; }

private:
    QString m_filePath;
};

} // namespace quellora::ui
