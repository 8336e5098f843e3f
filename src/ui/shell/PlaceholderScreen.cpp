/*
 * Shows a title, a fixed note and a column of link buttons. The router decides the form: given
 * one, a NavHeader carries the title and the way back; with null, paintEvent draws the title in
 * large type. The buttons are laid out as widgets while the texts are painted at fractions of the
 * height, so the two do not adjust to each other. No background is painted, which lets the root
 * view's backdrop show through.
 */
#include "ui/shell/PlaceholderScreen.h"

#include "ui/design/Dov.h"
#include "ui/shell/NavHeader.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quellora::ui {

namespace {

constexpr int kTitleSize = 28;
constexpr int kNoteSize = 14;

class LinkButton final : public QPushButton {
public:
    LinkButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFont(interfaceFont(14, QFont::Medium));
        setFlat(true);
        setMinimumSize(220, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(DOV::C::glassBorder, 1));
        painter.setBrush(isDown() ? DOV::C::glass3 : (underMouse() ? DOV::C::glass2 : DOV::C::glass1));
        painter.drawRoundedRect(bounds, 12, 12);
        painter.setPen(DOV::C::fg1);
        // The painter starts out with the widget's font, so the one set in the constructor applies
        // here.
        painter.drawText(bounds, Qt::AlignCenter, text());
    }
};

} // namespace

PlaceholderScreen::PlaceholderScreen(const QString& title, Router* router, std::vector<Link> links, QWidget* parent)
    : QWidget(parent), m_title(title), m_hasHeader(router != nullptr)
{
    setObjectName(QStringLiteral("placeholder:") + title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (router)
        column->addWidget(new NavHeader(title, *router, nullptr, this));
    // This stretch and the equal one after the buttons centre them in the height left below the
    // header, if there is one.
    column->addStretch(1);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(10);
    for (auto& [text, action] : links) {
        auto* button = new LinkButton(text, this);
        button->setObjectName(QStringLiteral("link:") + text);
        // The action is moved out of the by-value list into the connection. It is called without a
        // check, so each link must bring a callable one.
        connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
        buttons->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addLayout(buttons);
    column->addStretch(1);
}

void PlaceholderScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds = rect();
    // Top edge of the note; a title painted here fills the 40 pixels above it. At a height of 700
    // the note starts at 224 with a header and at 112 without, where the title then spans 72 to
    // 112.
    const double top = m_hasHeader ? bounds.height() * 0.32 : bounds.height() * 0.16;
    if (!m_hasHeader) {
        painter.setFont(interfaceFont(kTitleSize, QFont::Bold));
        painter.setPen(DOV::C::fg1);
        painter.drawText(QRectF(0, top - 40, bounds.width(), 40), Qt::AlignCenter, m_title);
    }
    painter.setFont(interfaceFont(kNoteSize, QFont::Normal));
    painter.setPen(DOV::C::fg3);
    painter.drawText(QRectF(0, top, bounds.width(), 30), Qt::AlignCenter,
                     QStringLiteral("This screen comes with a later version of Quellora."));
}

} // namespace quellora::ui
