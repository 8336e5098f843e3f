#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QSlider;

namespace quellora::editor {
class AlarmEditorController;
}

namespace quellora::ui {

class DOVSwitchRow;
class IconButton;
class SelectChip;
class SymbolView;
class VideoRow;

// The "Sound" card's content: the tone chips, the video chip with its row and
// the custom-file chip, the notice of an imported sound, the last import's
// error, the volume row with its preview button, and "Extra loud if ignored".
class SoundSection final : public QWidget {
    Q_OBJECT
public:
    using FilePicker = std::function<std::optional<std::string>(QWidget* parent)>;

    SoundSection(editor::AlarmEditorController& editor, FilePicker pickFile, QWidget* parent = nullptr);
    void refresh();

    const std::vector<SelectChip*>& toneChips() const { return m_tones; }
    SelectChip* videoChip() const { return m_video; }
    VideoRow* videoRow() const { return m_videoRow; }
    SelectChip* customChip() const { return m_custom; }
    QWidget* notice() const { return m_notice; }
    QLabel* noticeText() const { return m_noticeText; }
    QLabel* importError() const { return m_error; }
    QSlider* volumeSlider() const { return m_volume; }
    QLabel* percentage() const { return m_percent; }
    IconButton* playButton() const { return m_play; }
    DOVSwitchRow* extraLoud() const { return m_extraLoud; }

private:
    void pickCustomSound();

    editor::AlarmEditorController& m_editor;
    FilePicker m_pickFile;
    std::vector<SelectChip*> m_tones;
    SelectChip* m_video = nullptr;
    VideoRow* m_videoRow = nullptr;
    SelectChip* m_custom = nullptr;
    QWidget* m_notice = nullptr;
    SymbolView* m_savedSymbol = nullptr;
    SymbolView* m_warningSymbol = nullptr;
    QLabel* m_noticeText = nullptr;
    QLabel* m_error = nullptr;
    QSlider* m_volume = nullptr;
    QLabel* m_percent = nullptr;
    IconButton* m_play = nullptr;
    DOVSwitchRow* m_extraLoud = nullptr;
    bool m_playing = false;
};

} // namespace quellora::ui
