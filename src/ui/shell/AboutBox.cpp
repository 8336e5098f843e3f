/*
 * Lays out a fixed-width dialog of logo, texts and one button, and sizes it before it is first
 * shown. Every way of pressing the button ends in its clicked signal, which accepts the dialog;
 * keys not handled here go on to the base class, where Escape rejects it.
 */
#include "ui/shell/AboutBox.h"

#include "ui/design/AppLogo.h"
#include "ui/design/Button.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/TextStyle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace quellora::ui {

namespace {

QLabel* centredLabel(const QString& text, const QFont& font, const QColor& colour, const char* name)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    // Shows the text literally, so a version containing "<" is not read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    // Wrapping makes the height depend on the width, which fitToContent() takes into account. The
    // side margins leave 320 - 56 = 264 for a line.
    label->setWordWrap(true);
    styleLabel(label, font, colour);
    return label;
}

} // namespace

AboutBox::AboutBox(const QString& version, QWidget* parent) : KitDialog(320, parent)
{
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(QStringLiteral("About Quellora"));

    auto* column = new QVBoxLayout(this);
    // Room below the button for its glow.
    column->setContentsMargins(28, 28, 28, 32);
    column->setSpacing(8);
    auto* logo = new AppLogo(72);
    logo->setObjectName(QStringLiteral("aboutLogo"));
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    column->addWidget(
        centredLabel(QStringLiteral("Quellora"), roundedFont(26, QFont::Black), DOV::C::fg1, "aboutName"));
    m_version =
        centredLabel(QStringLiteral("Version %1").arg(version), uiFont(13, QFont::Medium), DOV::C::fg2, "aboutVersion");
    column->addWidget(m_version);
    column->addSpacing(4);
    column->addWidget(centredLabel(QStringLiteral("An alarm clock that makes sure you are really up."), uiFont(13),
                                   DOV::C::fg2, "aboutLine"));
    column->addSpacing(14);
    m_close = new DOVButton(QStringLiteral("OK"), DOVButton::Style::primary);
    m_close->setObjectName(QStringLiteral("aboutClose"));
    m_close->setMinimumWidth(120);
    // Connected to the signal rather than to a key or the mouse, so the click() in keyPressEvent()
    // closes the box too.
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::accept);
    column->addWidget(m_close, 0, Qt::AlignHCenter);
    // Fixed before the window exists, so that the window manager is told at
    // once that there is nothing to resize or maximise.
    fitToContent();
}

void AboutBox::showEvent(QShowEvent* event)
{
    KitDialog::showEvent(event);
    // Done after the base class has fitted and shown the dialog, so that Space reaches the button
    // from the start.
    m_close->setFocus(Qt::OtherFocusReason);
}

void AboutBox::keyPressEvent(QKeyEvent* event)
{
    // The keypad's Enter arrives with KeypadModifier set, so testing for no modifiers alone would
    // miss it. Ctrl+Return is left to the base class.
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        m_close->click();
        return;
    }
    KitDialog::keyPressEvent(event);
}

QString AboutBox::versionText() const
{
    return m_version->text();
}

} // namespace quellora::ui
