#pragma once

#include <QString>

// The built program, as the tests that start it as a process find it.
inline const QString programUnderTest = QStringLiteral(QUELLORA_BINARY_DIR "/bin/dovrel");

// Prints the wall clock of the first paint of a window on $DISPLAY, seen from
// outside the program (tests/probes/FirstPaintProbe.cpp).
inline const QString firstPaintProbe = QStringLiteral(QUELLORA_BINARY_DIR "/bin/first_paint_probe");
