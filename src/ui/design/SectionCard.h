#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace quellora::ui {

class SurfaceRim;

// A titled card of the form-like screens: an upper-case heading (with an
// optional accent symbol) above the caller's controls, spanning the width
// offered. Plain glass of radius 14 with 16 points of padding on the dark
// window; sky glass of radius 20 with 18 points on a sky screen.
class SectionCard : public QWidget {
    Q_OBJECT
public:
    explicit SectionCard(const QString& title, const QString& systemImage = {}, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QLabel* titleLabel() const { return m_titleLabel; }
    // Where the caller puts its controls.
    QVBoxLayout* body() const { return m_body; }
    void addContent(QWidget* widget);

    bool overSky() const;
    qreal cornerRadius() const;
    int padding() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refreshSurface();

    QString m_title;
    QLabel* m_titleLabel = nullptr;
    QVBoxLayout* m_column = nullptr;
    QVBoxLayout* m_body = nullptr;
    SurfaceRim* m_rim = nullptr;
};

} // namespace quellora::ui
