#pragma once
// What the link needs of the program around it while it talks to an instrument: keeping the
// interface alive, the transfer window (text, two gauges, Cancel), message boxes, the model menu
// and a diagnostic trace. The windows supply one; the command-line tool and the tests their own.
// Every method has a harmless default.
#include "core/instrument/InstrumentTable.h"

#include <QString>

namespace dv {

struct LinkMessage
{
    enum Kind {
        Information, // information box with OK
        Plain,       // plain message box ("Error: #" + code)
        Warning,     // warning box (an incomplete download)
        Debug        // the text received so far, when started with "debug"
    };
    Kind kind = Information;
    QByteArray key; // language key of the main text, empty for fixed texts
    QString text;   // the complete text shown
    QString suffix; // what follows the key's text ("   Error #2C"); part of text already
};

class LinkObserver
{
public:
    virtual ~LinkObserver() = default;

    // Called on every turn of a waiting loop: process pending window events.
    virtual void pump() {}

    // The transfer window's Cancel flag. Only the link and whoever ends a transfer clear it.
    virtual bool cancelled() const { return false; }
    virtual void clearCancelled() {}

    // The transfer window. gaugeVisible: the first gauge; cancelVisible: the Cancel button.
    virtual void showTransfer(const QString &text, bool gaugeVisible, bool cancelVisible) {}
    virtual void hideTransfer() {}
    virtual void closeTransfer() { hideTransfer(); }
    virtual void setGauge(int percent) {}
    virtual void setGaugeVisible(bool visible) {}
    // The second gauge (GaugeGr): long lines and streams.
    virtual void setSecondGauge(int percent, bool visible) {}

    virtual void setBusyCursor(bool busy) {}
    virtual void message(const LinkMessage &message) {}

    // The model menu: the checked model key ("AutoFind" when Auto Find is checked), and checking
    // the item of an identified model (which also sets the program's protocol variant).
    virtual QString checkedModelKey() const { return QStringLiteral("AutoFind"); }
    virtual void checkModel(const QString &menuKey, ProtocolVariant protocolVariant) {}

    // One line of the diagnostic trace (auto-find tries, hex log).
    virtual void trace(const QString &line) {}

    // A transfer began or ended: commands that must wait for it change state.
    virtual void transferStateChanged(bool running) {}
};

} // namespace dv
