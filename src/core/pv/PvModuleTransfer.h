#pragma once
// The module list of the PV testers (KT 1470, KT 1480) over the link: Receive reads the
// instrument's list ("MNM", then "MM1;" i for each module), Send erases it ("MCP") and writes
// each module ("MAM;" i and the module line). Both report to the user through the session's
// observer and end the link.
#include "PvModule.h"
#include "core/link/LinkStatus.h"

namespace dv {

class LinkSession;

struct PvModuleReceive
{
    LinkStatus status = LinkStatus::Ok;
    QList<TPV_Modul> modules;
    int corrupted = 0; // modules dropped after repeated bad answers
};

// key: a model that keeps PV modules ("KT1470", "KT1480"). Another instrument answering is refused and named
// ("msgPVWrongModel_35"); silence gives "msgConnectError_35". Success confirms in the transfer's
// own words ("msgPVReceived_35", "msgPVSent_35").
PvModuleReceive receivePvModules(LinkSession &session, const QString &key);
LinkStatus sendPvModules(LinkSession &session, const QString &key, const QList<TPV_Modul> &modules);

// Whether the model keeps a module list (its PvModules capability in the instrument table).
bool keepsPvModules(const QString &key);

} // namespace dv
