#pragma once
// The main window in the role of a document window's host: the document window's narrow view of
// the frame, answered from the frame's commands, name lists and copy buffer.
#include "gui/structure/DocumentHost.h"

namespace dv {

class MainWindow;

class MainWindowDocumentHost final : public DocumentHost
{
public:
    explicit MainWindowDocumentHost(MainWindow &main) : m_main(main) {}

    StructureNames *structureNames() const override;
    ClipboardBuffer &clipboardBuffer() override;
    bool reorderMode() const override;
    QString addItemMenuTitle() const override;
    QList<QAction *> addItemMenuEntries() const override;
    void selectedTypeChanged(int selectedType) override;
    void controlsChanged() override;
    bool mayCloseDocument(DocumentWindow &doc) override;
    void documentClosed(DocumentWindow &doc) override;

private:
    MainWindow &m_main;
};

} // namespace dv
