#pragma once

#include <QWidget>

class QLabel;

namespace quellora::ui {

class DOVGlass;

// A glass card (radius 20) with a small upper-case label above its content,
// 16 points of padding, spanning the full width it is offered with its
// content at the leading edge.
class DOVSectionCard : public QWidget {
    Q_OBJECT
public:
    explicit DOVSectionCard(const QString& eyebrow, QWidget* content = nullptr, QWidget* parent = nullptr);

    // The stored text; it shows in capitals.
    QString eyebrow() const { return m_eyebrow; }
    QLabel* eyebrowLabel() const { return m_label; }
    DOVGlass* glass() const { return m_glass; }
    void setContent(QWidget* content);

private:
    QString m_eyebrow;
    DOVGlass* m_glass = nullptr;
    QLabel* m_label = nullptr;
    QWidget* m_content = nullptr;
};

} // namespace quellora::ui
