#pragma once

#include <QAbstractButton>
#include <QTimer>
#include <QVariantAnimation>

namespace quellora::ui {

// The top bar's offer of a newer build; pressing it installs the build. It
// grows in from its centre as it fades in, and shrinks away as it leaves.
class UpdateChip final : public QAbstractButton {
    Q_OBJECT
public:
    explicit UpdateChip(QWidget* parent = nullptr);

    // `shown` is the offered version as the user sees it.
    void setOffer(const QString& shown, bool installing);
    // Brings the chip in or sends it away; at once while the window is hidden.
    void setPresent(bool present);
    bool isPresent() const { return m_present; }
    bool isInstalling() const { return m_installing; }
    // How far in it is: 0 gone, 1 fully in.
    qreal presence() const { return m_presence; }
    QString label() const;
    QSize sizeHint() const override;

signals:
    // The room it takes in the bar may have changed: its label, its coming
    // or its leaving.
    void footprintChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_shown;
    bool m_installing = false;
    bool m_present = false;
    qreal m_presence = 0;
    QVariantAnimation m_transition;
    QTimer m_spin;
    int m_spinStep = 0;
};

} // namespace quellora::ui
