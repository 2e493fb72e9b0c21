#pragma once
// The program needs somewhere to print. The built-in PDF output counts as a printer, so a machine
// without a print system passes; the check stays for a list that really is empty.
#include <QStringList>
#include <functional>

class QWidget;

namespace dv {
// The printers the program can use: the system's and the PDF output.
QStringList availablePrinters();
// False (after telling the user) when the list is empty: the program then ends.
bool checkPrinters(const QStringList &printers, QWidget *parent = nullptr);
}
