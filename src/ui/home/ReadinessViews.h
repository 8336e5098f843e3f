#pragma once

#include "core/home/Readiness.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <vector>

namespace quellora::ui {

// The dock's capsule that says "Ready" or how many checks need fixing.
class ReadinessPill final : public QAbstractButton {
    Q_OBJECT
public:
    explicit ReadinessPill(QWidget* parent = nullptr);
    void setItems(const std::vector<home::ReadinessItem>& items, bool open);
    int toFix() const { return m_toFix; }
    bool isOpen() const { return m_open; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_toFix = 0;
    bool m_open = false;
};

// The heading and one row per check, with each check's fix button.
class ReadinessPanel final : public QWidget {
    Q_OBJECT
public:
    using FixAction = std::function<void(home::ReadinessFix)>;
    ReadinessPanel(FixAction fix, QWidget* parent = nullptr);
    void setContent(const QString& title, const std::vector<home::ReadinessItem>& items);
    const std::vector<home::ReadinessItem>& items() const { return m_items; }
    const QString& title() const { return m_title; }
    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutButtons();

    FixAction m_fix;
    QString m_title;
    std::vector<home::ReadinessItem> m_items;
    std::vector<QWidget*> m_buttons; // one per item, null where there is no fix
};

} // namespace quellora::ui
