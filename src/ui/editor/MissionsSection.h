#pragma once

#include "core/model/MissionType.h"

#include <QWidget>

#include <vector>

class QLabel;
class QSlider;
class QVBoxLayout;

namespace quellora::editor {
class AlarmEditorController;
}

namespace quellora::ui {

class SelectChip;

// The "Wake-up Missions" card's content: the mission chips, the numbered list
// of the chosen missions with their move and remove buttons (or the one-tap
// hint), the difficulty slider and "Preview this mission".
class MissionsSection final : public QWidget {
    Q_OBJECT
public:
    explicit MissionsSection(editor::AlarmEditorController& editor, QWidget* parent = nullptr);
    void refresh();

    const std::vector<SelectChip*>& chips() const { return m_chips; }
    QWidget* hint() const { return m_hint; }
    QWidget* list() const { return m_list; }
    QWidget* difficulty() const { return m_difficulty; }
    QLabel* difficultyLabel() const { return m_difficultyLabel; }
    QSlider* difficultySlider() const { return m_slider; }

private:
    void rebuildList();
    QWidget* missionRow(int index, MissionType mission, int count);

    editor::AlarmEditorController& m_editor;
    std::vector<SelectChip*> m_chips;
    QWidget* m_hint = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listRows = nullptr;
    std::vector<MissionType> m_shownList;
    std::int64_t m_shownDifficulty = -1;
    QWidget* m_difficulty = nullptr;
    QLabel* m_difficultyLabel = nullptr;
    QSlider* m_slider = nullptr;
};

} // namespace quellora::ui
