/*
 * Builds a heading and a body inside one column and dresses the card in one of two kinds of glass,
 * depending on whether it lies over a sky. That question is asked afresh by each paint and measure
 * instead of being stored, while the column's margins are the one thing that must be brought up to
 * date, which refreshSurface does after certain events.
 */
#include "ui/design/SectionCard.h"

#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/SkyGlass.h"
#include "ui/design/SurfaceRim.h"
#include "ui/design/SymbolView.h"
#include "ui/design/TextStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace quellora::ui {

SectionCard::SectionCard(const QString& title, const QString& systemImage, QWidget* parent)
    : QWidget(parent), m_title(title)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_column = new QVBoxLayout(this);
    m_column->setSpacing(12);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    heading->setContentsMargins(0, 0, 0, 0);
    if (!systemImage.isEmpty())
        heading->addWidget(new SymbolView(systemImage, 13, DOV::C::accent));
    m_titleLabel = new QLabel(title);
    QFont font = uiFont(12, QFont::Bold);
    // The font does the upper-casing, so title() and the label's text keep the caller's spelling.
    font.setCapitalization(QFont::AllUppercase);
    styleLabel(m_titleLabel, font, secondaryLabel);
    heading->addWidget(m_titleLabel);
    heading->addStretch(1);
    // The label and symbol were made without a parent; joining the card's layout makes them its
    // children, which also settles who deletes them.
    m_column->addLayout(heading);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(10);
    m_column->addLayout(m_body);

    // Controls inside take the accent as their tint.
    QPalette tinted = palette();
    tinted.setColor(QPalette::Highlight, DOV::C::accent);
    setPalette(tinted);

    // The rim calls this back when it paints and so picks the style of that moment. Capturing
    // `this` is sound as long as the rim does not outlive the card.
    m_rim = new SurfaceRim(this, [this](QPainter& painter, const QRectF& rect) {
        if (overSky())
            paintSkyGlassRim(painter, rect, cornerRadius());
        else
            paintPlainGlassRim(painter, rect, cornerRadius());
    });
    refreshSurface();
}

void SectionCard::addContent(QWidget* widget)
{
    m_body->addWidget(widget);
}

bool SectionCard::overSky() const
{
    return isOverSky(this);
}

qreal SectionCard::cornerRadius() const
{
    return overSky() ? 20 : 14;
}

int SectionCard::padding() const
{
    return overSky() ? 18 : 16;
}

bool SectionCard::event(QEvent* event)
{
    // A new parent, being shown or a changed property may each put the card on another surface.
    // The event still goes on to QWidget afterwards.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show
        || event->type() == QEvent::DynamicPropertyChange)
        refreshSurface();
    return QWidget::event(event);
}

void SectionCard::refreshSurface()
{
    const int pad = padding();
    if (m_column->contentsMargins() != QMargins(pad, pad, pad, pad))
        m_column->setContentsMargins(pad, pad, pad, pad);
    // Repaints even when the margins already fit, since the glass may differ all the same.
    update();
}

void SectionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The radii 20 and 14 repeat those of cornerRadius(), which the rim uses; change them together
    // or the rim leaves the plate's edge.
    if (overSky())
        paintSkyGlassPlate(painter, rect(), 20, 0.72);
    else
        paintPlainGlassFill(painter, rect(), 14, GlassWeight::regular, GlassFrost::none);
}

} // namespace quellora::ui
