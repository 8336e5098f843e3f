#pragma once

#include "core/missions/TypingMission.h"

#include <QWidget>

class QLineEdit;
class QTextLayout;

namespace quellora::ui {

class MissionScaffold;
struct MissionServices;

// One phrase to type exactly, letter case aside. The phrase itself shows the
// progress, character by character; the keys go to a hidden text field that
// holds the keyboard focus, so pasting works as typing does.
class TypingMissionView : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal phraseMaxWidth = 560;
    static constexpr qreal lineSpacing = 8;
    static constexpr qreal phrasePadding = 8;
    static constexpr int spacing = 18;

    TypingMissionView(int difficulty, const MissionServices& services, std::function<void(MissionOutcome)> onComplete,
                      QWidget* parent = nullptr);

    const TypingMission& mission() const { return m_mission; }
    QLineEdit* field() const { return m_field; }
    MissionScaffold* scaffold() const { return m_scaffold; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Content;
    void fieldEdited(const QString& text);

    TypingMission m_mission;
    QLineEdit* m_field;
    Content* m_content;
    MissionScaffold* m_scaffold;
    bool m_appeared = false;
};

} // namespace quellora::ui
