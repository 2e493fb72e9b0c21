#include "ArchivePassword.h"

#include <QEventLoop>
#include <QTimer>

#include <memory>

#include <qt6keychain/keychain.h>

namespace dv {
namespace {

const QString kService = QStringLiteral("DORVANE shared archive");
constexpr int kKeyringWaitMs = 3000;

} // namespace

QString ArchivePassword::password(const QString &connection)
{
    const auto known = m_session.constFind(connection);
    if (known != m_session.constEnd())
        return *known;
    // The job may answer after the wait gave up: it owns itself, and what it answers goes into
    // a state both share.
    struct Answer
    {
        bool done = false;
        bool given = false;
        QString text;
        QEventLoop *loop = nullptr;
    };
    auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    answer->loop = &loop;
    auto *job = new QKeychain::ReadPasswordJob(kService);
    job->setAutoDelete(true);
    job->setKey(connection);
    QObject::connect(job, &QKeychain::Job::finished, job, [answer, job] {
        answer->done = true;
        answer->given = job->error() == QKeychain::NoError;
        answer->text = job->textData();
        if (answer->loop)
            answer->loop->quit();
    });
    QTimer::singleShot(kKeyringWaitMs, &loop, &QEventLoop::quit);
    job->start();
    if (!answer->done)
        loop.exec();
    answer->loop = nullptr;
    if (!answer->given)
        return {};
    m_session.insert(connection, answer->text);
    return answer->text;
}

void ArchivePassword::remember(const QString &connection, const QString &password)
{
    m_session.insert(connection, password);
    // Fire and forget: without a keyring the password stays in this session only.
    auto *job = new QKeychain::WritePasswordJob(kService);
    job->setAutoDelete(true);
    job->setKey(connection);
    job->setTextData(password);
    job->start();
}

void ArchivePassword::forget(const QString &connection)
{
    m_session.remove(connection);
    auto *job = new QKeychain::DeletePasswordJob(kService);
    job->setAutoDelete(true);
    job->setKey(connection);
    job->start();
}

} // namespace dv
