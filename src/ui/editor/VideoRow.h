#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quellora::editor {
class AlarmEditorController;
}

namespace quellora::ui {

// The video row of the "Sound" card: the link field (or the chosen video's
// title with "Change"), the error of an unrecognised link, the notice on the
// service's terms and the privacy policy, and the tone to fall back on.
class VideoRow final : public QWidget {
    Q_OBJECT
public:
    explicit VideoRow(editor::AlarmEditorController& editor, QWidget* parent = nullptr);
    void refresh();

    QLineEdit* linkField() const { return m_link; }
    QLabel* title() const { return m_title; }
    QPushButton* changeButton() const { return m_change; }
    QLabel* linkError() const { return m_error; }
    QLabel* notice() const { return m_notice; }
    QComboBox* fallback() const { return m_fallback; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    editor::AlarmEditorController& m_editor;
    QLineEdit* m_link;
    QLabel* m_title;
    QPushButton* m_change;
    QLabel* m_error;
    QLabel* m_notice;
    QComboBox* m_fallback;
};

} // namespace quellora::ui
