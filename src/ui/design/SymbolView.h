#pragma once

#include <QColor>
#include <QWidget>

namespace quellora::ui {

// One symbol of the kit as a small fixed-size widget.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(const QString& name, qreal size, const QColor& colour, QWidget* parent = nullptr);
    QString name() const { return m_name; }
    void setColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QColor m_colour;
};

} // namespace quellora::ui
