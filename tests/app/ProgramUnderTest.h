#pragma once

#include <QString>

// The built program, as the tests that start it as a process find it.
inline const QString kProgram = QStringLiteral(QUELLORA_BINARY_DIR "/bin/dovrel");
