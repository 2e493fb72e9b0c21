#pragma once
// The German PRO report window (TfrmProtocols_DE): one sheet at a time in the layout of its
// kind, navigation between the sheets, editing that is stored straight into the document's
// items, copy and paste of table blocks, page setup, logo and printing.
#include "core/proreport/ProReportEditing.h"
#include "print/ProReportPrint.h"

#include <QDialog>
#include <QHash>
#include <memory>

class QAction;
class QDoubleSpinBox;
class QPrinter;
class QScrollArea;
class QStackedWidget;
class QToolBar;

namespace dv {

class AppContext;
class DocumentWindow;
class OptionsDialog;
class SheetView;
class LookupResultTexts;

class ProReportWindow : public QDialog
{
    Q_OBJECT
public:
    ProReportWindow(AppContext &ctx, OptionsDialog *options, QWidget *parent = nullptr);
    ~ProReportWindow() override;

    // Create or Preview for the document's selection: finds the Object, asks before creating a
    // second time, numbers, builds the sheet list (and fills it on Create) and shows sheet 1.
    // False when there is nothing to show; then the window stays closed.
    bool prepare(DocumentWindow &doc, bool create);
    // prepare() and, when it succeeded, the modal window.
    void run(DocumentWindow &doc, bool create);

    int sheetCount() const;
    int currentSheet() const; // 1-based
    const TPageData_DE *sheet(int n) const;
    void showSheet(int n);
    void firstSheet() { showSheet(1); }
    void previousSheet();
    void nextSheet();
    void lastSheet() { showSheet(sheetCount()); }

    SheetView *view(SheetKind kind) const;
    SheetView *currentView() const;
    QAction *action(const QString &name) const { return m_actions.value(name); }

    // Copy and paste of the focused table's selected cells.
    void copyCells();
    void pasteCells();
    // The logo of every sheet ("LogoImage_Z").
    bool insertLogo(const QString &path);
    void clearLogo();
    // Prints sheets from..to (1-based, 0 = last) on the printer; false with the printer error.
    bool printSheets(QPrinter &printer, int from, int to);
    ProPrintSetup printSetup() const;
    void setMargins(const QMarginsF &mm);

    // The page-setup dialog: the four margins, labelled, in millimetres (boxes: left, top, right,
    // bottom).
    std::unique_ptr<QDialog> makePageSetupDialog(QDoubleSpinBox *boxes[4]);

public slots:
    void print();
    void pageSetup();

private:
    void buildMenus();
    void loadSheet();
    void fieldEdited(SheetKind kind, int field, const QString &text);
    void boxClicked(SheetKind kind, int box, bool checked);
    void cellEdited(SheetKind kind, int row, int column, const QString &text);
    StructureNode *currentItem() const;
    void updateNavigation();
    // force: size the window to the sheet even when the user has sized it since (Create, Preview).
    void sizeToSheet(bool force);
    void setForm(ProForm form);

    AppContext &m_ctx;
    OptionsDialog *m_options;
    DocumentWindow *m_doc = nullptr;
    QHash<QString, QAction *> m_actions;
    QToolBar *m_toolBar = nullptr;
    QScrollArea *m_scroll = nullptr;
    QStackedWidget *m_stack = nullptr;
    SheetView *m_views[3] = {};
    QImage m_logo;
    QMarginsF m_margins;
    CellBlock m_copied;
    bool m_loading = false;
    QSize m_autoSize; // the size the window was last given; another one is the user's
};

} // namespace dv
