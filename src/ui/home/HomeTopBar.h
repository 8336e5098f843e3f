#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <optional>

namespace quellora::ui {

class UpdateChip;

// A round glass button holding one symbol.
class HomeIconButton final : public QAbstractButton {
    Q_OBJECT
public:
    HomeIconButton(const QString& symbol, const QString& help, QWidget* parent = nullptr);
    void setDayTone(bool day);
    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    bool m_day = false;
};

// The cached forecast's temperature; opens the weather screen.
class WeatherChip final : public QAbstractButton {
    Q_OBJECT
public:
    explicit WeatherChip(QWidget* parent = nullptr);
    // `symbol` is the weather's symbol name, `degrees` e.g. "22°".
    void setContent(const QString& symbol, const QString& degrees, const QString& summary, bool day);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QString m_degrees;
    bool m_day = false;
};

// The first row of the home screen: the logo and name, the update chip while
// a newer build is offered, the weather chip while a forecast is cached, and
// the statistics and settings buttons.
class HomeTopBar final : public QWidget {
    Q_OBJECT
public:
    explicit HomeTopBar(QWidget* parent = nullptr);
    HomeIconButton* statsButton() const { return m_stats; }
    HomeIconButton* settingsButton() const { return m_settings; }
    WeatherChip* weatherChip() const { return m_weather; }
    UpdateChip* updateChip() const { return m_update; }
    void setDayTone(bool day);
    QSize sizeHint() const override { return {600, 14 + 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    UpdateChip* m_update;
    WeatherChip* m_weather;
    HomeIconButton* m_stats;
    HomeIconButton* m_settings;
};

} // namespace quellora::ui
