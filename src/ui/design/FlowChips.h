#pragma once

#include <QLayout>

#include <vector>

namespace quellora::ui {

// A layout that places its widgets left to right at their ideal sizes and
// wraps onto further lines when the width runs out, like words in a
// paragraph. `spacing` separates neighbours on a line and consecutive lines.
class FlowChips : public QLayout {
    Q_OBJECT
public:
    explicit FlowChips(qreal spacing = 8, QWidget* parent = nullptr);
    ~FlowChips() override;

    qreal chipSpacing() const { return m_spacing; }

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return static_cast<int>(m_items.size()); }

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    std::vector<QLayoutItem*> m_items;
    qreal m_spacing;
};

} // namespace quellora::ui
