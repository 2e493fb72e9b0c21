#pragma once
// The progress window of every transfer: a text, two gauges and Cancel. Cancel only sets the
// Cancelled flag; the transfer notices it at its next turn and ends itself.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace dv {

class AppContext;

class TransferWindow : public QDialog
{
    Q_OBJECT
public:
    explicit TransferWindow(AppContext &ctx, QWidget *parent = nullptr);

    // Shows the window (modeless) with a text; the first gauge and Cancel as asked.
    void showText(const QString &text, bool gaugeVisible, bool cancelVisible);
    void setGauge(int percent);
    void setGaugeVisible(bool visible);
    void setSecondGauge(int percent, bool visible);

    bool cancelled() const { return m_cancelled; }
    void setCancelled(bool on) { m_cancelled = on; }

    QLabel *label() const { return m_label; }
    QProgressBar *gauge() const { return m_gauge; }
    QProgressBar *secondGauge() const { return m_gaugeGr; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void reject() override; // Esc and the close box act as Cancel

private:
    QLabel *m_label = nullptr;
    QProgressBar *m_gauge = nullptr;
    QProgressBar *m_gaugeGr = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_cancelled = false;
};

} // namespace dv
