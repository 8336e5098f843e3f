#pragma once

#include "ui/ringing/RingScreenParts.h"

#include <QAbstractButton>
#include <QWidget>

namespace quellora::ui {

// Stand-ins for hosted views whose factory is absent, so a ring screen shows
// and can be ended with nothing wired in.

// A warm sun disc as large as the widget, in place of the companion.
class SunDiscFigure : public QWidget {
    Q_OBJECT
public:
    explicit SunDiscFigure(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One round "I'm Awake" button that reports the step solved when clicked:
// what the tap mission does, for every mission.
class AwakeTapButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit AwakeTapButton(std::function<void(MissionOutcome)> onComplete, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {240, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

// The parts' views, or their stand-ins. The caller owns the widget.
QWidget* buildMissionView(const RingScreenParts& parts, MissionType mission, int difficulty,
                          std::function<void(MissionOutcome)> onComplete);
QWidget* buildCompanionFigure(const RingScreenParts& parts, const RingScreenParts::Companion& companion);

} // namespace quellora::ui
