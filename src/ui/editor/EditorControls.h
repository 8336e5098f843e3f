#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

namespace quellora::ui {

// Small pieces the editor's cards share.

// Plain text (never rich text: labels and file names are the user's) in the
// interface font.
QLabel* editorText(const QString& text, qreal size, QFont::Weight weight, const QColor& colour,
                   QWidget* parent = nullptr);
// A symbol and a title side by side, the label of a switch row.
QWidget* symbolTitle(const QString& symbol, const QString& title, QWidget* parent = nullptr);
// A thin divider line.
QWidget* editorDivider(QWidget* parent = nullptr);

// A square glass button with a symbol, dimmed while disabled.
class IconButton final : public QAbstractButton {
    Q_OBJECT
public:
    IconButton(const QString& symbol, qreal size, qreal symbolSize, const QColor& colour, const QColor& fill,
               QWidget* parent = nullptr);
    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    qreal m_size;
    qreal m_symbolSize;
    QColor m_colour;
    QColor m_fill;
};

} // namespace quellora::ui
