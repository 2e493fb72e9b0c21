#pragma once
// File, Export's options (TfrmExport): field delimiter, line end and file format. The choices
// are kept while the program runs.
#include "core/table/TableExport.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;

namespace dv {

class AppContext;

class ExportDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ExportDialog(const AppContext &ctx, QWidget *parent = nullptr);

    // Shows the dialog (or takes a preset answer); true on OK, and the choices are remembered.
    bool ask();
    ExportOptions options() const;
    // Tests answer instead of a user: 1 OK, 0 Cancel, -1 show the dialog again.
    static void presetAnswer(int answer);
    // The remembered choices (delimiter 0 TAB / 1 ";", line end 0 CR LF / 1 CR / 2 LF, format).
    static void setChoices(int delimiter, int lineEnd, ExportFormat format);

private:
    void formatChanged();

    QButtonGroup *m_delimiter = nullptr;
    QButtonGroup *m_lineEnd = nullptr;
    QButtonGroup *m_format = nullptr;
    QGroupBox *m_delimiterBox = nullptr;
    QGroupBox *m_lineEndBox = nullptr;
};

} // namespace dv
