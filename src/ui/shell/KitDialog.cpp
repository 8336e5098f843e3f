/*
 * Gives dialogs a fixed width, a height taken from their layout and a painted glass background.
 * Subclasses install a layout; the size is fitted at each show, or earlier if they call
 * fitToContent().
 */
#include "ui/shell/KitDialog.h"

#include "ui/design/SkyGlass.h"
#include "ui/shell/RootBackground.h"

#include <QLayout>
#include <QPainter>

namespace quellora::ui {

KitDialog::KitDialog(int width, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , m_width(width)
{
    // Qt then does not clear the window first, so paintEvent() has to cover all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedWidth(m_width);
}

void KitDialog::fitToContent()
{
    QLayout* content = layout();
    if (!content)
        return;
    content->activate();
    // Wrapped text needs its height worked out for this width; the plain size hint could be wrong
    // for it.
    const int height =
        content->hasHeightForWidth() ? content->totalHeightForWidth(m_width) : content->totalSizeHint().height();
    setFixedSize(m_width, std::max(height, content->totalMinimumSize().height()));
}

void KitDialog::showEvent(QShowEvent* event)
{
    fitToContent();
    QDialog::showEvent(event);
}

void KitDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole = rect();
    paintRootBackground(painter, whole);
    // The card's glass, edge to edge: the window's frame is its border.
    paintPlainGlassFill(painter, whole, 0, GlassWeight::regular, GlassFrost::frosted);
}

} // namespace quellora::ui
