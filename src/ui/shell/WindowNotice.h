#pragma once

#include <QTimer>
#include <QWidget>

#include <vector>

namespace quellora::ui {

// Where a notice goes in a window of `host` size without touching any of
// `shown` (what the screen shows, in the window's coordinates): for the first
// of `sizes` (its shapes, the preferred first) that has a free place, the one
// nearest the bottom centre; where none has, the band along the middle that
// the first covers least.
QRect noticePlace(QSize host, const std::vector<QSize>& sizes, const std::vector<QRect>& shown);

// A short line low in a window that says why something the user asked for did
// not happen, and goes by itself after a few seconds. It asks nothing, takes
// no focus (the user's next key still reaches the screen) and covers none of
// the screen's text or controls where there is room beside them.
class WindowNotice final : public QWidget {
    Q_OBJECT
public:
    static constexpr int shownMs = 6000;

    // Shows `text` over `host`, reusing the notice already there.
    static WindowNotice* show(QWidget& host, const QString& text);

    QString text() const { return m_text; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit WindowNotice(QWidget& host);
    void setText(const QString& text);
    void place();

    QString m_text;
    QTimer m_hide;
};

} // namespace quellora::ui
