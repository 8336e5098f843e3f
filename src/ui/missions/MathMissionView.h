#pragma once

#include "core/missions/MathMission.h"

#include <QWidget>

#include <memory>

namespace quellora::ui {

class DovKeypad;
class MissionScaffold;
class ShakeEffect;
struct MissionServices;

// A short series of arithmetic problems answered with the keypad or the
// keyboard, judged digit by digit. The card takes the keyboard focus a moment
// after it first appears, so typing works without a click.
class MathMissionView : public QWidget {
    Q_OBJECT
public:
    MathMissionView(int difficulty, const MissionServices& services, std::function<void(MissionOutcome)> onComplete,
                    QWidget* parent = nullptr);
    ~MathMissionView() override;

    const MathMission& mission() const { return *m_mission; }
    DovKeypad* keypad() const { return m_keypad; }
    MissionScaffold* scaffold() const { return m_scaffold; }
    // The prompt's sideways offset now drawn.
    qreal promptOffset() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Content;
    void refresh();

    std::unique_ptr<MathMission> m_mission;
    ShakeEffect* m_shake;
    Content* m_content;
    DovKeypad* m_keypad;
    MissionScaffold* m_scaffold;
    bool m_shakeShown = false;
    bool m_appeared = false;
};

} // namespace quellora::ui
