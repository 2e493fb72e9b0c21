#pragma once
// A small "please wait" window shown while the program finishes starting. It closes itself after
// the given time and never blocks the program meanwhile.
#include <QWidget>

namespace dv {
class AppContext;
class WaitForm : public QWidget
{
    Q_OBJECT
public:
    WaitForm(AppContext &ctx, QWidget *parent = nullptr);
    void showFor(int milliseconds);
};
}
