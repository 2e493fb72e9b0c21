#pragma once
// The shared archive's password: in the desktop's keyring (QtKeychain: Secret Service, KWallet,
// the Windows credential store) under the connection text, and in this object's memory for the
// session. Never in the settings, a log or a message. Where no keyring answers, the program asks
// (askPassword) and keeps what was typed here only.
#include <QHash>
#include <QString>

class QWidget;

namespace dv {

class ArchivePassword
{
public:
    // The password for the connection text: remembered in this session, else from the keyring
    // (waiting for it a few seconds at most); empty when neither has one.
    QString password(const QString &connection);
    // Remembers it for the session and offers it to the keyring (which may not be there).
    void remember(const QString &connection, const QString &password);
    // Forgets it (a wrong one) here and in the keyring.
    void forget(const QString &connection);

private:
    QHash<QString, QString> m_session;
};

} // namespace dv
