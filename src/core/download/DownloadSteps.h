#pragma once
// Steps the download paths share: messages, the count command, the retry after a time-out.
#include "Download.h"

namespace dv::download {

// A warning box ("msgDLoadNotCompl_50"); shown also after Cancel, which it reports.
void warn(LinkSession &s, const char *key, const QString &suffix = {});
// What arrived of the results, for the end of "msgDLoadNotCompl_50": "Results received: n of N."
QString arrivedText(LinkSession &s, int received, int counted);
// A plain box with a fixed text ("Recognised   3  corrupted measurements !").
void plain(LinkSession &s, const QString &text);
// "msgCommunFail_35" then "msgCorectRecData_35" (not after Cancel, nor after a lost line, which
// has said so).
void reportCommunicationEnd(LinkSession &s, LinkStatus status);

// "MNU\r": a count line (factor 5), then up to five lines until "SER". ProtocolError with
// count -1 when the count is not a number.
LinkStatus readCount(LinkSession &s, const QByteArray &command, int &count);

// After a time-out: closes the line, waits, opens it again and waits, as the instruments need
// to recover. False when the line cannot be opened again.
bool reopenAfterTimeout(LinkSession &s);

// The transfer window of a path: text, the first gauge at 0, Cancel visible.
void showProgress(DownloadContext &ctx, const char *key);
void setProgress(DownloadContext &ctx, const QString &what, int done, int total);

// Label K with n: the text of K followed by the number.
inline QString label(const TextOf &text, const char *key, int n) { return text(key) + QString::number(n); }

} // namespace dv::download
