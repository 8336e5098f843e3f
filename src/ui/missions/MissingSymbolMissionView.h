#pragma once

#include "core/missions/MissingSymbolMission.h"

#include <QWidget>

#include <vector>

namespace quellora::ui {

class MissionButton;
class MissionScaffold;
struct MissionServices;

// Each round shows an equation with its operator hidden; the user picks the
// operator from a row of buttons (or types it: + - * / and x).
class MissingSymbolMissionView : public QWidget {
    Q_OBJECT
public:
    MissingSymbolMissionView(int difficulty, const MissionServices& services,
                             std::function<void(MissionOutcome)> onComplete, QWidget* parent = nullptr);

    const MissingSymbolMission& mission() const { return m_mission; }
    // The option buttons of the round on screen, in display order.
    const std::vector<MissionButton*>& options() const { return m_options; }
    MissionScaffold* scaffold() const { return m_scaffold; }

    // The operator a typed character stands for; empty for any other.
    static std::string operatorForKey(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Content;
    void pick(const std::string& symbol);
    void rebuildOptions();
    void refresh();

    MissingSymbolMission m_mission;
    Content* m_content;
    MissionScaffold* m_scaffold;
    std::vector<MissionButton*> m_options;
    int m_optionsFor = -1;
};

} // namespace quellora::ui
