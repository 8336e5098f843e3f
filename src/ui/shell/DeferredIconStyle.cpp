/*
 * Puts off loading two of the style's icons. The proxy answers requests for the overflow icons
 * with an engine that holds just the style and the icon's number; the first call that needs pixels
 * or sizes fetches the real icon, and later calls reuse it. Other icons go straight to the base
 * style.
 */
#include "ui/shell/DeferredIconStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace quellora::ui {

namespace {

// Stands for one of the style's standard icons until it is drawn or measured.
class StandardIconEngine final : public QIconEngine {
public:
    StandardIconEngine(QStyle* style, QStyle::StandardPixmap which) : m_style(style), m_which(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // QIcon takes the scale as the device pixel ratio, ahead of the mode and state.
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Answered without loading: the styles have these icons.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("quellora.standardicon"); }
    // The copy starts unloaded and fetches the icon for itself when needed.
    QIconEngine* clone() const override { return new StandardIconEngine(m_style, m_which); }

private:
    const QIcon& icon()
    {
        if (!m_loaded && m_style) {
            // Set before the fetch and kept apart from the icon, so a style that returns an empty
            // icon is asked once, not at every paint.
            m_loaded = true;
            m_icon = m_style->standardIcon(m_which);
        }
        return m_icon;
    }

    // Becomes null if the style is deleted first; an icon not yet loaded then stays empty.
    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
    bool m_loaded = false;
};

} // namespace

// Passing the name makes a fresh base style. Passing the style object would make this proxy the
// owner of the one the application is using.
DeferredIconStyle::DeferredIconStyle() : QProxyStyle(QApplication::style()->name()) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
        return QIcon(new StandardIconEngine(baseStyle(), which));
    // The engine above gets the base style, since asking this proxy would only return another
    // deferred icon. The option and widget are not kept for it.
    return QProxyStyle::standardIcon(which, option, widget);
}

} // namespace quellora::ui
