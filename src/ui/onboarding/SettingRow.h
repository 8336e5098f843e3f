#pragma once

#include <QWidget>

class QLabel;

namespace quellora::ui {

// A setting row of the onboarding cards: the symbol in the gold-to-coral
// gradient, the title over an optional note, and a control at the trailing
// edge.
class OnboardingSettingRow final : public QWidget {
    Q_OBJECT
public:
    OnboardingSettingRow(const QString& symbol, const QString& title, const QString& note, QWidget* trailing,
                         QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }

private:
    QLabel* m_title;
};

// A symbol filled with the gold-to-coral gradient.
class GradientSymbol final : public QWidget {
    Q_OBJECT
public:
    GradientSymbol(const QString& name, qreal size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    qreal m_size;
};

} // namespace quellora::ui
