#pragma once

#include "core/editor/AlarmEditorController.h"
#include "core/ports/Clock.h"
#include "core/ports/TimerService.h"
#include "core/util/Signal.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quellora {
class Router;
}

namespace quellora::ui {

class DOVButton;
class IconButton;
class KitAlert;
class MissionsSection;
class NavHeader;
class RepeatSection;
class SectionCard;
class SnoozeSection;
class SoundSection;
class TimeSection;
class WakeStyleSection;

// The screen on which one alarm is created or changed: the header, two
// columns of cards over a draft, and the footer of actions. Only Save and
// Delete write the store; whatever way the screen goes, the preview stops and
// sounds imported but not saved are deleted.
class AlarmEditorView final : public QWidget {
    Q_OBJECT
public:
    // Asks the user for one audio file; none when cancelled.
    using FilePicker = std::function<std::optional<std::string>(QWidget* parent)>;

    struct Services {
        editor::EditorServices& editor;
        Router& router;
        const Clock& clock;
        TimerService& timers;
        FilePicker pickFile; // the system's file dialog when empty
    };

    AlarmEditorView(Services services, Alarm alarm, QWidget* parent = nullptr);
    ~AlarmEditorView() override;

    editor::AlarmEditorController& controller() { return *m_editor; }
    NavHeader* header() const { return m_header; }
    TimeSection* timeSection() const { return m_time; }
    RepeatSection* repeatSection() const { return m_repeat; }
    SoundSection* soundSection() const { return m_sound; }
    MissionsSection* missionsSection() const { return m_missions; }
    WakeStyleSection* wakeStyleSection() const { return m_wakeStyle; }
    SnoozeSection* snoozeSection() const { return m_snooze; }
    IconButton* deleteButton() const { return m_delete; }
    DOVButton* previewButton() const { return m_preview; }
    DOVButton* cancelButton() const { return m_cancel; }
    DOVButton* saveButton() const { return m_save; }
    // The delete confirmation while it shows, else null.
    KitAlert* deleteConfirmation() const { return m_confirm; }

    // The system's file dialog for audio files.
    static std::optional<std::string> pickAudioFile(QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildFooter();
    void askToDelete();
    void refresh();

    Services m_services;
    std::unique_ptr<editor::AlarmEditorController> m_editor;
    Connection m_changed;
    NavHeader* m_header = nullptr;
    TimeSection* m_time = nullptr;
    RepeatSection* m_repeat = nullptr;
    SoundSection* m_sound = nullptr;
    MissionsSection* m_missions = nullptr;
    WakeStyleSection* m_wakeStyle = nullptr;
    SnoozeSection* m_snooze = nullptr;
    IconButton* m_delete = nullptr;
    DOVButton* m_preview = nullptr;
    DOVButton* m_cancel = nullptr;
    DOVButton* m_save = nullptr;
    KitAlert* m_confirm = nullptr;
};

} // namespace quellora::ui
