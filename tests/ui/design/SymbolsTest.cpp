/*
 * Paints symbols into transparent images and judges them by their pixels: each name in use must be
 * known, carry a sensible amount of ink and look unlike the others. One set of names feeds both
 * the comparison and the contact sheet, and two small helpers paint a symbol and count its ink.
 * The sheet is saved as a picture for a person to look at.
 */
#include "ui/design/Symbols.h"

#include "../GallerySupport.h"
#include "core/editor/EditorRules.h"
#include "core/model/MissionType.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPainter>

#include <map>
#include <set>

namespace quellora::ui {
namespace {

// Every symbol name the screens ask the kit for, whether written in the
// screens themselves or handed to them by the core's rules.
const std::set<QString>& namesInUse()
{
    // Built on the first call and shared by the tests after that. Being a sorted set, it drops a
    // mission symbol that is also listed by hand, and it gives the contact sheet the same order on
    // each run.
    static const std::set<QString> names = [] {
        std::set<QString> all{
            "arrow.down.circle.fill",
            "arrow.up.forward.app.fill",
            "battery.25percent",
            "bell.badge.fill",
            "bell.fill",
            "chart.bar.fill",
            "checkmark",
            "checkmark.circle.fill",
            "checkmark.seal.fill",
            "chevron.down",
            "chevron.left",
            "chevron.right",
            "chevron.up",
            "clock.fill",
            "cloud.sun.fill",
            "cursorarrow",
            "cursorarrow.click.2",
            "exclamationmark.circle.fill",
            "exclamationmark.triangle.fill",
            "eye.fill",
            "figure.walk.motion",
            "folder",
            "gearshape.fill",
            "hand.tap",
            "info.circle.fill",
            "keyboard",
            "laptopcomputer",
            "lightbulb.fill",
            "lock.laptopcomputer",
            "minus",
            "moon.stars.fill",
            "moon.zzz.fill",
            "play.circle",
            "play.circle.fill",
            "play.fill",
            "play.rectangle.fill",
            "plus",
            "plus.square.on.square",
            "plusminus",
            "power",
            "questionmark.square.dashed",
            "repeat",
            "scope",
            "shield.fill",
            "sparkle",
            "speaker.slash.fill",
            "speaker.wave.1",
            "speaker.wave.1.fill",
            "speaker.wave.2.fill",
            "speaker.wave.3",
            "speaker.wave.3.fill",
            "square.grid.3x3.fill",
            "stop.circle.fill",
            "sun.haze.fill",
            "sun.max",
            "sun.max.fill",
            "sunrise.fill",
            "timer",
            "trash",
            "xmark",
            "zzz",
        };
        // Mission symbols are asked of the editor's rules, so a type added to allMissionTypes is
        // checked here without a change to the list above.
        for (const MissionType mission : allMissionTypes) {
            const auto symbol = editor::missionSymbol(mission);
            // The length goes along with the pointer, so the text needs no terminating zero.
            all.insert(QString::fromUtf8(symbol.data(), static_cast<qsizetype>(symbol.size())));
        }
        return all;
    }();
    return names;
}

// White on a transparent ground leaves the alpha channel as the measure of what was painted, which
// is what inkedPixels() reads.
QImage render(const QString& name, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintSymbol(painter, name, QRectF(0, 0, side, side), Qt::white);
    return image;
}

// Counts pixels more than about a quarter opaque (alpha above 64 of 255), so the faint fringe of
// smoothed edges does not pass for ink.
int inkedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 64 ? 1 : 0;
    return count;
}

TEST(Symbols, EveryNameInUseHasItsOwnDrawingAtEverySize)
{
    // What an unknown name paints is the picture each real symbol must differ from. The assertion
    // after it keeps the comparison honest: if this name were ever given a drawing, the test would
    // stop here.
    const QImage fallback = render(QStringLiteral("no.such.symbol"), 24);
    ASSERT_FALSE(hasSymbol(QStringLiteral("no.such.symbol")));
    std::map<QString, QImage> drawn;
    for (const QString& name : namesInUse()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(hasSymbol(name));
        const QImage large = render(name, 24);
        EXPECT_NE(large, fallback);
        // Enough ink to read, and not a filled square either.
        for (const int side : {14, 24}) {
            // At 14 px the ink must lie strictly between 196 / 16 = 12 and 196 * 4 / 5 = 156
            // pixels, at 24 px between 36 and 460. The picture at 24 px is already made and is
            // used again.
            const int ink = inkedPixels(side == 24 ? large : render(name, side));
            EXPECT_GT(ink, side * side / 16) << "at " << side << " px";
            EXPECT_LT(ink, side * side * 4 / 5) << "at " << side << " px";
        }
        // Compares with the symbols drawn so far, which covers each pair once. The new picture
        // joins the map after the loop, or it would be compared with itself.
        for (const auto& [other, image] : drawn)
            EXPECT_NE(large, image) << "drawn the same as " << other.toStdString();
        drawn.emplace(name, large);
    }
}

TEST(Symbols, TheIconOfASymbolCarriesItsDrawing)
{
    const QIcon icon = symbolIcon(QStringLiteral("trash"), 16, Qt::white);
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(QSize(16, 16)).toImage();
    // A sixteenth of 16 by 16 pixels, the same lower bound as for the painted symbols.
    EXPECT_GT(inkedPixels(image), 16);
}

// A contact sheet of every symbol at 48, 24 and 14 pixels, to look at.
TEST(Symbols, ContactSheet)
{
    constexpr int columns = 4;
    constexpr QSize cell(300, 64);
    // Rounds up so that a last row with gaps still gets its height: 9 names give (9 + 3) / 4 = 3
    // rows.
    const int rows = static_cast<int>((namesInUse().size() + columns - 1) / columns);
    QImage sheet(columns * cell.width(), rows * cell.height(), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(DOV::C::bgWindow);
    QPainter painter(&sheet);
    painter.setFont(uiFont(11, QFont::Normal));
    int i = 0;
    for (const QString& name : namesInUse()) {
        // Fills the sheet row by row: name 5 goes to column 1 of row 1, with its origin at (308,
        // 72) after the margin of 8.
        const QPointF origin((i % columns) * cell.width() + 8, (i / columns) * cell.height() + 8);
        paintSymbol(painter, name, QRectF(origin, QSizeF(48, 48)), DOV::C::fg1);
        paintSymbol(painter, name, QRectF(origin + QPointF(56, 12), QSizeF(24, 24)), DOV::C::fg1);
        paintSymbol(painter, name, QRectF(origin + QPointF(88, 17), QSizeF(14, 14)), DOV::C::accent);
        painter.setPen(DOV::C::fg2);
        // The text starts 8 + 110 = 118 into the cell and is 300 - 118 = 182 wide, so its box ends
        // at the cell's right edge.
        painter.drawText(QRectF(origin + QPointF(110, 0), QSizeF(cell.width() - 118, 48)),
                         Qt::AlignVCenter | Qt::AlignLeft, name);
        ++i;
    }
    // The painter lets go of the sheet before the sheet is saved.
    painter.end();
    EXPECT_TRUE(sheet.save(uitest::galleryPath(QStringLiteral("symbols"))));
}

} // namespace
} // namespace quellora::ui
