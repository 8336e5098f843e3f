#pragma once

#include "ui/design/StepExplainer.h"

namespace quellora::ui {

// How the Idle Guard works: nobody touches the computer, the minutes pass,
// the alarm rings, only inside the chosen hours.
class IdleGuardExplainer : public StepExplainer {
    Q_OBJECT
public:
    explicit IdleGuardExplainer(int minutes, std::optional<int> pinned = std::nullopt, QWidget* parent = nullptr)
        : StepExplainer(design::idleGuardExplainer(minutes), pinned, parent)
    {
    }
};

} // namespace quellora::ui
