#include "app/selftest/SelfTest.h"

#include "app/selftest/SelfTestGroups.h"
#include "core/selftest/SelfTestReport.h"

#include <QApplication>

#include <memory>

namespace quellora::app::selftest {

int run(int argc, char** argv, std::ostream& out)
{
    // The checks paint and drive widgets but never show a window, so they need
    // no display and must not depend on the one the user has.
    std::unique_ptr<QApplication> application;
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(argc, argv);
    }

    quellora::selftest::SelfTestReport report(out);
    const Check check = report.printer();
    ruleChecks(check);
    trayImageChecks(check);
    soundChecks(check);
    aimChecks(check);
    weatherChecks(check);
    updateChecks(check);
    systemAndRingChecks(check);
    report.printSummary();
    return report.exitStatus();
}

} // namespace quellora::app::selftest
