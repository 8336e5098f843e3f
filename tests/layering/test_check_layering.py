"""The layering check reports each kind of forbidden include with its file and
line, and lets through what each layer may use."""
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from check_layering import check  # noqa: E402

# (file, include line, what the report says after the file name; None: allowed)
CASES = [
    ("src/core/engine/Alarm.h", "#include <vector>", None),
    ("src/core/engine/Alarm.h", "#include <nlohmann/json.hpp>", None),
    ("src/core/engine/Alarm.h", "#include <date/tz.h>", None),
    ("src/core/engine/Alarm.h", '#include "core/ports/Clock.h"', None),
    ("src/core/engine/Alarm.h", "#include <QObject>", ":3: includes Qt"),
    ("src/core/engine/Alarm.h", "#include <QtCore/qobject.h>", ":3: includes Qt"),
    ("src/core/engine/Alarm.h", "#include <unistd.h>", ":3: includes an OS or library header"),
    ("src/core/engine/Alarm.h", "#include <sys/stat.h>", ":3: includes an OS or library header"),
    ("src/core/engine/Alarm.h", "#include <pulse/pulseaudio.h>", ":3: includes an OS or library header"),
    ("src/core/engine/Alarm.h", "#include <libavcodec/avcodec.h>", ":3: includes an OS or library header"),
    ("src/core/engine/Alarm.h", '#include "platform/time/QtTime.h"', ":3: includes the platform layer"),
    ("src/core/engine/Alarm.h", '#include "ui/shell/MainWindow.h"', ":3: includes the ui layer"),
    ("src/core/engine/Alarm.h", '  #  include "app/Program.h"', ":3: includes the app layer"),
    ("src/core/engine/Alarm.h", '#include "../../platform/time/QtTime.h"', ":3: includes a path with '..'"),
    ("src/core/engine/Alarm.h", '#include "QObject"', ":3: includes Qt"),
    ("src/platform/sound/Pulse.cpp", "#include <pulse/pulseaudio.h>", None),
    ("src/platform/sound/Pulse.cpp", "#include <QObject>", None),
    ("src/platform/sound/Pulse.cpp", '#include "ui/design/Dov.h"', ":3: includes the ui layer"),
    ("src/platform/sound/Pulse.cpp", '#include "app/Program.h"', ":3: includes the app layer"),
    ("src/ui/shell/Tray.cpp", "#include <QWidget>", None),
    ("src/ui/shell/Tray.cpp", '#include "core/shell/Router.h"', None),
    ("src/ui/shell/Tray.cpp", '#include "platform/shell/TrayHostWatcher.h"', ":3: includes the platform layer"),
    ("src/ui/shell/Tray.cpp", '#include "app/Program.h"', ":3: includes the app layer"),
    ("src/ui/shell/Tray.cpp", "#include <unistd.h>", ":3: includes an OS or library header"),
    ("src/app/Program.cpp", '#include "platform/shell/InstanceGate.h"', None),
    ("src/app/Program.cpp", '#include "support/VirtualTime.h"', ":3: includes the test support"),
    ("src/lidguard/main.c", "#include <systemd/sd-bus.h>", None),
    ("src/lidguard/main.c", '#include "core/util/Log.h"', ":3: includes the core"),
    ("src/lidguard/main.c", "#include <QObject>", ":3: includes Qt"),
    ("tests/support/fakes/FakeClock.h", "#include <gmock/gmock.h>", None),
    ("tests/support/fakes/FakeClock.h", '#include "support/VirtualTime.h"', None),
    ("tests/support/fakes/FakeClock.h", "#include <QTimer>", ":3: includes Qt"),
    ("tests/support/fakes/FakeClock.h", '#include "platform/time/QtTime.h"', ":3: includes the platform layer"),
    ("tests/support/qt/QtTestMain.cpp", "#include <QApplication>", None),
    ("src/Stray.h", "#include <vector>", ": belongs to no layer"),
    ("src/newlayer/Stray.h", "#include <vector>", ": belongs to no layer"),
]


class CheckLayering(unittest.TestCase):
    def test_each_include_is_judged_by_its_layer(self):
        for relative, include, report in CASES:
            with self.subTest(file=relative, include=include), tempfile.TemporaryDirectory() as top:
                path = Path(top, relative)
                path.parent.mkdir(parents=True)
                path.write_text(f"#pragma once\n\n{include}\n")
                problems, _ = check(Path(top))
                if report is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    self.assertTrue(problems[0].startswith(relative + report), problems[0])

    def test_a_file_beside_the_includer_is_local(self):
        with tempfile.TemporaryDirectory() as top:
            folder = Path(top, "src/core/engine")
            folder.mkdir(parents=True)
            (folder / "Part.h").write_text("#pragma once\n")
            (folder / "Alarm.cpp").write_text('#include "Part.h"\n// #include <QObject>\n')
            self.assertEqual(check(Path(top))[0], [])


if __name__ == "__main__":
    unittest.main()
