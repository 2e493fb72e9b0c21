#pragma once
// What the archive keeps of a document: the instrument, the Objects, the range of measurement
// dates and, per result node, the item it belongs to with its named quantities. Built from the raw
// result lines, so neither display lines nor the results table are needed.
#include "QuantityFacts.h"
#include "core/structure/LineBlock.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace dv {

struct Document;
class ResultTexts;

struct ResultFact
{
    QString object;     // the Object's name (the first name of the path)
    QString itemPath;   // the names from the Object down to the item the result belongs to, "/"-joined
    int nodeId = -1;    // the result node's ID in the document
    QString name;       // the result node's name ("Insulation resistance")
    int type = 0;       // the result node's item type
    int functionCode = -1; // of its first raw line
    QDateTime measuredAt;  // invalid when the node has no date record
    int status = 5;     // 0 passed, 1 failed, 3 unreadable, 5 no verdict, 7 not all passed
    QList<QuantityFact> quantities;
};

struct DocumentFacts
{
    QString path;
    QString model;
    QString serial;
    QStringList objects;
    QDateTime firstDate, lastDate; // of the results; invalid when none is dated
    QList<ResultFact> results;     // in tree order
};

// The key two names are matched by: lower case, without blanks ("Main Board" = "mainboard").
QString nameKey(const QString &name);
// The key of an item path: each name's key, "/"-joined.
QString itemPathKey(const QString &path);

// The date of a result node from its date record ("D;13;12;2026;10;22;33") or the display line
// made of it ("X#PD13.12.2026  10:22:33"); invalid when it has none.
QDateTime resultDate(const LineBlock &resTextLines);

// The facts of a document read with its raw result lines (the statuses are rolled up on the
// document's tree, which is why it is not const).
DocumentFacts documentFacts(Document &doc, const ResultTexts &texts);

// Reads the file and gathers its facts. A file that cannot be read completely gives false and
// the problem worded by readProblemMessage with text (language keys).
bool readDocumentFacts(const QString &path, const ResultTexts &texts,
                       const std::function<QString(const char *)> &text, DocumentFacts *facts, QString *problem);

} // namespace dv
