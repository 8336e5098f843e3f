/*
 * Builds a card from nested layouts: an outer one without margins holds the glass, and the glass
 * holds a column with the label and, below it, one replaceable content widget. The constructor
 * hands its content to the same setter that later callers use, so the glass must exist by then.
 */
#include "ui/design/EyebrowCard.h"

#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/GlassCard.h"
#include "ui/design/TextStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quellora::ui {

DOVSectionCard::DOVSectionCard(const QString& eyebrow, QWidget* content, QWidget* parent)
    : QWidget(parent), m_eyebrow(eyebrow)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    m_label = new QLabel(eyebrow);
    QFont font = uiFont(10.5, QFont::Bold);
    font.setCapitalization(QFont::AllUppercase);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    styleLabel(m_label, font, DOV::C::fg3);
    column->addWidget(m_label, 0, Qt::AlignLeft);

    m_glass = new DOVGlass(20, GlassWeight::regular, inside);
    outer->addWidget(m_glass);
    if (content)
        setContent(content);
}

void DOVSectionCard::setContent(QWidget* content)
{
    auto* column = static_cast<QVBoxLayout*>(m_glass->content()->layout());
    if (m_content) {
        column->removeWidget(m_content);
        // Deletion waits for the event loop, so the old content may itself have triggered the
        // change. Passing null leaves just the label.
        m_content->deleteLater();
    }
    m_content = content;
    if (m_content)
        column->addWidget(m_content);
}

} // namespace quellora::ui
