#pragma once

#include <QTimer>
#include <QWidget>

namespace quellora::ui {

// A short line near the bottom of a window that says why something the user
// asked for did not happen, and goes by itself after a few seconds. It asks
// nothing and takes no focus: the user's next key still reaches the screen.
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
