/*
 * A frameless, always-on-top tool window holding one centred waiting text. showFor() centres it
 * over its parent when it has one and shows it without taking focus; a single-shot timer hides it
 * after the given milliseconds.
 */
#include "WaitForm.h"

#include "core/app/AppContext.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace dv {

WaitForm::WaitForm(AppContext &ctx, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmWait"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(ctx.text("labWait_35"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    setStyleSheet(QStringLiteral("QWidget#frmWait { border: 1px solid palette(mid); background: palette(window); }"));
    setMinimumSize(280, 80);
}

void WaitForm::showFor(int milliseconds)
{
    if (QWidget *p = parentWidget())
        move(p->geometry().center() - rect().center());
    show();
    // The timer is bound to this widget, so it does not fire once the form is destroyed.
    QTimer::singleShot(milliseconds, this, &QWidget::hide);
}

} // namespace dv
