"""The connect check reports each connection without a context object, by its
line, and lets through connections with one, other classes' connect and
declarations of a function called connect."""
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from check_connects import contextless_connects  # noqa: E402

# (code, the lines reported)
CASES = [
    ("QObject::connect(&timer, &QTimer::timeout, [this] { tick(); });", [1]),
    ("connect(button, &QPushButton::clicked, [&] { ++clicks; });", [1]),
    ("x = connect(&timer, &QTimer::timeout, std::move(retry));", [1]),
    ("QObject::connect(app, &QCoreApplication::aboutToQuit, tearDown);", [1]),
    ("return connect(a, &A::b, [] {});", [1]),
    ("QObject::connect(\n    &timer,\n    &QTimer::timeout,\n    [] { f(1, 2); });", [1]),
    ("int x;\nconnect(&t, qOverload<int, bool>(&T::s), [](int, bool) {});", [2]),
    ("connect(&t, QOverload<int, bool>::of(&T::s), [](int, bool) {});", [1]),
    ("connect(&t, &T::s, [](int a) -> bool { return a < 2 && a > 0; });", [1]),
    ("QObject::connect(&timer, &QTimer::timeout, this, [this] { tick(); });", []),
    ("connect(&t, QOverload<int, bool>::of(&T::s), this, [](int, bool) {});", []),
    ("connect(button, &QPushButton::clicked, this, &View::save);", []),
    ("connect(&t, &T::s, &r, &R::slot, Qt::QueuedConnection);", []),
    ("connect(sender, SIGNAL(fired()), SLOT(onFired()));", []),
    ('bus.connect(service, path, interface, "Changed", this, SLOT(onChanged()));', []),
    ("session->connect(hooks, timeout, server);", []),
    ("static std::shared_ptr<Session> connect(Hooks hooks, Millis timeout, const std::string& server);", []),
    ("bool connect(int a, int b, int c);", []),
    ("Result Session::connect(Hooks hooks, Millis timeout, Server s) {}", []),
    ("// connect(&timer, &QTimer::timeout, [] {});", []),
    ('auto text = "connect(&timer, &QTimer::timeout, [] {})";', []),
    ('auto text = R"(connect(&timer, &QTimer::timeout, [] {}))";', []),
    ("/* connect(a, &A::b,\n [] {}); */ connect(a, &A::b, [] {});", [2]),
    ("disconnect(&timer, &QTimer::timeout, nullptr);", []),
]


class CheckConnects(unittest.TestCase):
    def test_each_connect_is_judged_by_its_arguments(self):
        for code, lines in CASES:
            with self.subTest(code=code):
                self.assertEqual(contextless_connects(code), lines)


if __name__ == "__main__":
    unittest.main()
