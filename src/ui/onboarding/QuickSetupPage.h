#pragma once

#include "ui/onboarding/OnboardingView.h"

#include <QWidget>

class QVBoxLayout;

namespace quellora::ui {

class DOVButton;
class DOVToggle;

// The last page of the onboarding: open at login, the Idle Guard with its
// hours, days and idle time, and the weather's location request. The two
// switches only change the walk's choices; the Idle Guard's details are
// stored at once.
class QuickSetupPage final : public QWidget {
    Q_OBJECT
public:
    QuickSetupPage(onboarding::OnboardingFlow& flow, const OnboardingView::Services& services,
                   QWidget* parent = nullptr);

    DOVToggle* loginToggle() const { return m_login; }
    DOVToggle* idleGuardToggle() const { return m_idleGuard; }
    DOVButton* weatherButton() const { return m_weather; }

private:
    void showIdleGuardDetails();
    QWidget* buildDetails();

    onboarding::OnboardingFlow& m_flow;
    const OnboardingView::Services& m_services;
    DOVToggle* m_login = nullptr;
    DOVToggle* m_idleGuard = nullptr;
    DOVButton* m_weather = nullptr;
    QVBoxLayout* m_detailsSlot = nullptr;
    QWidget* m_details = nullptr;
};

} // namespace quellora::ui
