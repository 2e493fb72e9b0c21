#include "PrinterCheck.h"

#include "MessageBoxes.h"

#include <QPrinterInfo>

namespace dv {

QStringList availablePrinters()
{
    QStringList printers = QPrinterInfo::availablePrinterNames();
    printers.append(QStringLiteral("PDF"));
    return printers;
}

bool checkPrinters(const QStringList &printers, QWidget *parent)
{
    if (!printers.isEmpty())
        return true;
    informUser(parent, QStringLiteral("No printer installed. Application will be terminated!"));
    return false;
}

} // namespace dv
