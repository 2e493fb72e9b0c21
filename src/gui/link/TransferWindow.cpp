/*
 * A modeless window whose Cancel button, Esc key and close box only set a flag, which the running
 * transfer polls and clears itself through setCancelled.
 */
#include "TransferWindow.h"

#include "core/app/AppContext.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

TransferWindow::TransferWindow(AppContext &ctx, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTransfering"));
    setWindowTitle(ctx.text("frmTransfering_35"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lbText"));
    m_label->setWordWrap(true);
    m_label->setMinimumWidth(320);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    m_gauge->setRange(0, 100);
    m_gaugeGr = new QProgressBar(this);
    m_gaugeGr->setObjectName(QStringLiteral("GaugeGr"));
    m_gaugeGr->setRange(0, 100);
    // Stays hidden until a caller shows it through setSecondGauge.
    m_gaugeGr->hide();
    m_cancel = new QPushButton(ctx.text("btnCancel_8"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    layout->addWidget(m_label);
    layout->addWidget(m_gauge);
    layout->addWidget(m_gaugeGr);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
}

void TransferWindow::showText(const QString &text, bool gaugeVisible, bool cancelVisible)
{
    m_label->setText(text);
    m_gauge->setVisible(gaugeVisible);
    m_cancel->setVisible(cancelVisible);
    show();
    // Raised as well, so a window that is already open comes back in front of the main window.
    raise();
}

// Out-of-range values are clamped: 130 shows as 100, -5 as 0.
void TransferWindow::setGauge(int percent) { m_gauge->setValue(qBound(0, percent, 100)); }

void TransferWindow::setGaugeVisible(bool visible) { m_gauge->setVisible(visible); }

void TransferWindow::setSecondGauge(int percent, bool visible)
{
    m_gaugeGr->setValue(qBound(0, percent, 100));
    m_gaugeGr->setVisible(visible);
}

void TransferWindow::reject()
{
    // QDialog::reject is never called, so the window stays open. While Cancel is hidden, Esc and
    // the close box do nothing.
    if (m_cancel->isVisible())
        m_cancelled = true;
}

} // namespace dv
