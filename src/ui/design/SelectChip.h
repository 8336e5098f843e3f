#pragma once

#include <QAbstractButton>

#include <functional>

namespace quellora::ui {

// A capsule toggle button of the forms, with an optional symbol before its
// title: white on the accent when selected, primary text on a faint capsule
// otherwise. It keeps no selection of its own: it draws what it was given and
// reports every tap; the caller decides what a tap means.
class SelectChip : public QAbstractButton {
    Q_OBJECT
public:
    SelectChip(const QString& title, const QString& systemImage, bool selected,
               std::function<void()> action = {}, QWidget* parent = nullptr);

    QString systemImage() const { return m_systemImage; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_systemImage;
    bool m_selected;
};

} // namespace quellora::ui
