#include "ui/home/HomePainting.h"
#include "../ImageDifference.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace quellora::ui {
namespace {

// Widths are kept between measures: a text measured again in any font that
// differs in what sets its width (size, weight, capitals, letter spacing)
// gets that font's width, not the one kept for another.
TEST(TextWidth, IsTheFontsOwnWidthForEveryFontATextIsMeasuredIn)
{
    const QString text = QStringLiteral("Work \u00B7 weekdays");
    QFont spaced = uiFont(12);
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    QFont capitals = uiFont(12);
    capitals.setCapitalization(QFont::AllUppercase);
    const std::vector<QFont> fonts{uiFont(12), uiFont(13),      uiFont(12, QFont::Bold), spaced,
                                   capitals,   eyebrowFont(11), uiFont(30, QFont::Light)};
    for (int pass = 0; pass < 2; ++pass)
        for (const QFont& font : fonts) {
            SCOPED_TRACE(font.toString().toStdString());
            EXPECT_EQ(textWidth(text, font), QFontMetricsF(font).horizontalAdvance(text));
        }
    EXPECT_EQ(textWidth(QStringLiteral("07:15"), uiFont(12)),
              QFontMetricsF(uiFont(12)).horizontalAdvance(QStringLiteral("07:15")));
}

// A line is cut with an ellipsis exactly where Qt would cut it, also when its
// box is just as wide as the text or a hair narrower.
TEST(PaintLine, DrawsWhatQtsOwnEllipsisDraws)
{
    const QString text = QStringLiteral("rings in 2 h 10 min");
    for (const QFont& font : {uiFont(12, QFont::DemiBold), eyebrowFont(11)}) {
        const double width = QFontMetricsF(font).horizontalAdvance(text);
        for (const double boxWidth : {width + 20, width, width - 0.01, width - 1, width / 2}) {
            SCOPED_TRACE(::testing::Message() << font.toString().toStdString() << ", box " << boxWidth);
            const QRectF box(2.25, 3, boxWidth, 20);
            QImage drawn(260, 26, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::black);
            QImage expected = drawn;
            {
                QPainter painter(&drawn);
                paintLine(painter, text, box, font, Qt::white);
            }
            {
                QPainter painter(&expected);
                painter.setFont(font);
                painter.setPen(Qt::white);
                painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                 QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width()));
            }
            EXPECT_EQ(worstDifference(drawn, expected), 0);
        }
    }
}

} // namespace
} // namespace quellora::ui
