#pragma once
// The connection doctor, as Config, Serial Port's Check and `dorvane-cli doctor` run it: each
// port with what the system says about it and whether it opens (and why not), then Auto Find
// (run by the caller, with its trace), then a one-line verdict: where the instrument was found,
// or the most likely reason it was not.
#include "PortCheck.h"
#include "core/link/AutoFinder.h"

#include <QStringList>
#include <functional>

namespace dv {

class ConnectionDoctor
{
public:
    using Texts = std::function<QString(const char *)>;
    explicit ConnectionDoctor(Texts texts) : m_texts(std::move(texts)) {}

    // Checks the ports the system lists and the given ones (at the baud rate); returns the
    // report's lines: "Port P", its facts indented, "  Opens: yes" or "  Opens: no" with the
    // system's reason and, below, why in words. The labels are the language's.
    QStringList checkPorts(const QStringList &given, int baud);
    // The line before the search's trace: "Auto Find (KEY):".
    QString autoFindHeading(const QString &modelKey) const;
    // Whether any port was there to search.
    bool anyPort() const { return m_portCount > 0; }
    // The verdict after the search (without "Verdict: "), on one line.
    QString verdict(const AutoFinder::Result &result) const;
    // The last line of the report: "Verdict: " and the verdict.
    QString verdictLine(const AutoFinder::Result &result) const;

private:
    Texts m_texts;
    int m_portCount = 0;
    QList<PortDiagnosis> m_closed; // the ports that did not open, the given ones first
};

} // namespace dv
