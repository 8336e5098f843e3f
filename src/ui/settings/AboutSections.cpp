/*
 * Builds two settings cards whose buttons hand an address to the caller's OpenLink function, so
 * the cards themselves never launch a program. Each card is assembled once in its constructor and
 * has no refresh step; the click handlers own copies of what they need and outlive the
 * constructor's arguments. An empty OpenLink leaves the buttons in place but makes their clicks do
 * nothing.
 */
#include "ui/settings/AboutSections.h"

#include "core/shell/AppLinks.h"
#include "core/shell/BuildInfo.h"
#include "ui/design/Dov.h"
#include "ui/settings/SettingsControls.h"
#include "ui/settings/UpdateRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quellora::ui {

IdeasSection::IdeasSection(std::string systemText, OpenLink open, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    words->addWidget(settingsLabel(QStringLiteral("Missing a feature?"), 13, QFont::Normal, DOV::C::fg1));
    const auto mail = links::contactMail();
    // The length is passed explicitly, so the conversion does not depend on a terminating zero.
    auto* address = settingsLabel(QString::fromUtf8(mail.data(), static_cast<qsizetype>(mail.size())), 11,
                                  QFont::Normal, DOV::C::fg2);
    address->setObjectName(QStringLiteral("featureIdeaAddress"));
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    words->addWidget(address);
    row->addLayout(words);
    row->addStretch(1);
    auto* suggest = new SmallButton(QStringLiteral("Suggest a feature"));
    suggest->setObjectName(QStringLiteral("suggestFeature"));
    // Both arguments are moved into the handler, so neither may be used in the constructor after
    // this point. The link is put together at the click, from the system text given at
    // construction.
    connect(suggest, &QAbstractButton::clicked, this, [systemText = std::move(systemText), open = std::move(open)] {
        if (open)
            open(links::featureIdea(systemText));
    });
    row->addWidget(suggest, 0, Qt::AlignVCenter);
}

AboutSection::AboutSection(OpenLink open, std::optional<UpdateRowParts> updates, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* name = new QHBoxLayout;
    name->addWidget(settingsLabel(QStringLiteral("Quellora"), 13, QFont::DemiBold, DOV::C::fg1));
    name->addStretch(1);
    auto* version = settingsLabel(versionText(), 12, QFont::Normal, DOV::C::fg2);
    version->setObjectName(QStringLiteral("version"));
    name->addWidget(version);
    layout->addLayout(name);
    // The parts are moved out of the optional, so they can build only this one row.
    if (updates)
        layout->addWidget(new UpdateRow(std::move(*updates), this));

    auto* linksRow = new QHBoxLayout;
    linksRow->setSpacing(14);
    auto* support = new LinkText(QStringLiteral("Support"), DOV::C::dawnSun);
    auto* privacy = new LinkText(QStringLiteral("Privacy Policy"), DOV::C::dawnSun);
    // Captured by copy because the privacy handler below needs the same function.
    connect(support, &QAbstractButton::clicked, this, [open] {
        if (open)
            open(links::support());
    });
    connect(privacy, &QAbstractButton::clicked, this, [open] {
        if (open)
            open(links::privacyPolicy());
    });
    linksRow->addWidget(support);
    linksRow->addWidget(privacy);
    linksRow->addStretch(1);
    layout->addLayout(linksRow);
}

QString AboutSection::versionText()
{
    // Each part falls back on its own: with no version but build number 23 the text is "v1.0
    // (23)".
    const auto shortVersion = build::shortVersion().value_or("1.0");
    const auto number = build::buildNumberText().value_or("1");
    // Passing both strings in one call fills the places in a single pass, so a percent sign in the
    // version is not taken for a placeholder.
    return QStringLiteral("v%1 (%2)").arg(QString::fromStdString(shortVersion), QString::fromStdString(number));
}

} // namespace quellora::ui
