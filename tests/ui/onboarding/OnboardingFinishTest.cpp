#include "core/model/Alarm.h"
#include "core/shell/Router.h"
#include "ui/design/Button.h"
#include "ui/onboarding/OnboardingView.h"
#include "ui/shell/RootView.h"
#include "support/qt/AnimationWatch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <string>
#include <vector>

namespace quellora::ui {
namespace {

// Every Qt warning (and worse) logged while it lives.
class QtWarnings {
public:
    QtWarnings() { m_previous = qInstallMessageHandler(&QtWarnings::collect); }
    ~QtWarnings() { qInstallMessageHandler(m_previous); }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> collected;
        return collected;
    }

private:
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            lines().push_back(message.toStdString());
    }

    QtMessageHandler m_previous = nullptr;
};

// The first start as the program shows it: the onboarding over the home
// screen, finished with "Set my first alarm", which fades the onboarding out
// and slides the editor in.
TEST(OnboardingFinish, SetMyFirstAlarmPaintsWithoutAQtWarning)
{
    QtWarnings::lines().clear();
    QtWarnings warnings;
    quellora::testing::AnimationWatch animations;
    Router router;
    RootView root(router, [](const AppRoute& route, QWidget* parent) {
        auto* screen = new QWidget(parent);
        screen->setObjectName(QString::fromStdString(route.key()));
        return screen;
    });
    QPointer<OnboardingView> onboarding;
    root.setOnboarding([&](QWidget* parent) {
        onboarding = new OnboardingView(
            OnboardingView::Services{
                .hasLid = false,
                .finish =
                    [&](const onboarding::OnboardingFlow&, bool createAlarm) {
                        root.setOnboardingShown(false);
                        if (createAlarm)
                            router.go(AppRoute::editor(Alarm{}));
                    },
            },
            parent);
        return onboarding.data();
    });
    root.resize(1280, 800);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    root.setOnboardingShown(true);
    ASSERT_TRUE(onboarding);
    // At a person's pace: each page's slide and the sky's change run their
    // course, however slowly a loaded machine gets there.
    const auto atRest = [&] { return QTest::qWaitFor([&] { return !animations.anyRunning(); }, 10000); };
    for (int page = 0; page < 4; ++page) {
        ASSERT_TRUE(atRest());
        QTest::mouseClick(onboarding->continueButton(), Qt::LeftButton);
    }
    ASSERT_TRUE(atRest());
    ASSERT_TRUE(onboarding->finishButton()->isVisible());
    QTest::mouseClick(onboarding->finishButton(), Qt::LeftButton);
    // The fade-out and the editor's slide, painted frame by frame.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !onboarding && !root.isTransitioning(); }, 10000));
    EXPECT_EQ(router.route().kind(), AppRoute::Kind::editor);
    EXPECT_TRUE(QtWarnings::lines().empty())
        << QtWarnings::lines().size()
        << " warnings, the first: " << (QtWarnings::lines().empty() ? "" : QtWarnings::lines().front());
}

} // namespace
} // namespace quellora::ui
