/*
 * Lays out one row of a settings card and paints the tinted symbol at its start.
 * OnboardingSettingRow creates a GradientSymbol, stacks the texts beside it and takes over the
 * control it is given; the symbol paints itself through an off-screen mask.
 */
#include "ui/onboarding/SettingRow.h"

#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/Symbols.h"
#include "ui/design/TextStyle.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quellora::ui {

GradientSymbol::GradientSymbol(const QString& name, qreal size, QWidget* parent)
    : QWidget(parent), m_name(name), m_size(size)
{
    // The width is the same for every symbol size, so titles in stacked rows line up. The height
    // follows the size: 17 gives 21.
    setFixedSize(26, static_cast<int>(size) + 4);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GradientSymbol::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    // The mask has the screen's real pixels, so the symbol stays sharp on scaled displays; at a
    // ratio of 2, 26 by 21 becomes 52 by 42. It is a separate image because SourceIn would
    // otherwise act on what is already painted behind the widget.
    QImage mask(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(ratio);
    mask.fill(Qt::transparent);
    const QRectF box(QRectF(rect()).center() - QPointF(m_size / 2, m_size / 2), QSizeF(m_size, m_size));
    {
        QPainter symbol(&mask);
        paintSymbol(symbol, m_name, box, Qt::white);
        // The gradient shows only where the symbol is.
        symbol.setCompositionMode(QPainter::CompositionMode_SourceIn);
        symbol.fillRect(QRectF(rect()), DOV::goldCoral.in(box));
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), mask);
}

OnboardingSettingRow::OnboardingSettingRow(const QString& symbol, const QString& title, const QString& note,
                                           QWidget* trailing, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new GradientSymbol(symbol, 17), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(title);
    m_title->setTextFormat(Qt::PlainText);
    styleLabel(m_title, uiFont(15, QFont::DemiBold), Qt::white);
    texts->addWidget(m_title);
    // An empty note adds no label, so no blank line pushes the title off centre.
    if (!note.isEmpty()) {
        auto* noteLabel = new QLabel(note);
        noteLabel->setTextFormat(Qt::PlainText);
        styleLabel(noteLabel, uiFont(12), whiteAt(0.6));
        texts->addWidget(noteLabel);
    }
    row->addLayout(texts);
    row->addStretch(1);
    // The row's layout makes the control a child of the row. A null control leaves the space at
    // the end empty.
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
}

} // namespace quellora::ui
