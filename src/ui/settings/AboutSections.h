#pragma once

#include "ui/settings/UpdateRow.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace quellora::ui {

// Opens a web or mail address in the user's programs.
using OpenLink = std::function<void(const std::string& address)>;

// The "Ideas" card: an invitation to mail a feature idea, the address shown
// as selectable plain text.
class IdeasSection final : public QWidget {
    Q_OBJECT
public:
    IdeasSection(std::string systemText, OpenLink open, QWidget* parent = nullptr);
};

// The "About" card: the name and version, the update row where the program
// updates itself, and the support and privacy links.
class AboutSection final : public QWidget {
    Q_OBJECT
public:
    // Without `updates` the update row is left out.
    AboutSection(OpenLink open, std::optional<UpdateRowParts> updates, QWidget* parent = nullptr);
    // "v1.4 (23)"; "1.0" and "1" stand in for what the build does not say.
    static QString versionText();
};

} // namespace quellora::ui
