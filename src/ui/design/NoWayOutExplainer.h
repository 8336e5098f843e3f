#pragma once

#include "ui/design/StepExplainer.h"

namespace quellora::ui {

// Why a ringing alarm cannot be escaped; the lid step only where there is a
// lid, so a pinned index names another step with and without it.
class NoWayOutExplainer : public StepExplainer {
    Q_OBJECT
public:
    enum class LidStep { omitted, shown };

    explicit NoWayOutExplainer(LidStep lid, std::optional<int> pinned = std::nullopt, QWidget* parent = nullptr)
        : StepExplainer(design::noWayOutExplainer(lid == LidStep::shown), pinned, parent)
    {
    }
};

} // namespace quellora::ui
