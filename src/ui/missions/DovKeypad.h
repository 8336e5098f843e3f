#pragma once

#include <QWidget>

#include <functional>
#include <vector>

namespace quellora::ui {

class MissionButton;

// The on-screen digit pad: one row of keys per entry of `rows`, then "C",
// "0" and "⌫". It reads no hardware keys; the mission that shows it owns
// keyboard entry.
class DovKeypad : public QWidget {
    Q_OBJECT
public:
    static constexpr int keyWidth = 74;
    static constexpr int keyHeight = 60;
    static constexpr int spacing = 10;

    DovKeypad(std::function<void(int)> onDigit, std::function<void()> onDelete, std::function<void()> onClear,
              std::vector<std::vector<int>> rows, QWidget* parent = nullptr);

    // The key labelled `label` ("7", "C", "⌫"), for tests and assistive tools.
    MissionButton* key(const QString& label) const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    MissionButton* addKey(const QString& label, bool secondary, std::function<void()> action);
    void placeKeys();

    std::vector<std::vector<MissionButton*>> m_rows;
};

} // namespace quellora::ui
