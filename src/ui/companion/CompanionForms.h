#pragma once

#include <QWidget>

namespace quellora::ui {

// A still companion of a stage, fitted to a square of side `size`: the form
// reached; or, hidden, its faint white silhouette under a "?", the form not
// reached yet.
class CompanionForm : public QWidget {
    Q_OBJECT
public:
    CompanionForm(int stage, bool hidden, int size, QWidget* parent = nullptr);
    int stage() const { return m_stage; }
    bool isHidden() const { return m_hidden; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_stage;
    bool m_hidden;
};

// The amber note under a wilting companion that it may fall back a stage.
class DecayWarning : public QWidget {
    Q_OBJECT
public:
    explicit DecayWarning(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quellora::ui
