/*
 * Turns a read document into the archive's facts: the instrument fields, the names directly under
 * the root, and one ResultFact per measurement node that sits below an Object. readDocumentFacts
 * reads the file and passes documentFacts a cached wrapper of the texts. documentFacts first rolls
 * the statuses up on the tree, then walks it in tree order. It feeds each node's raw "F" lines
 * through one shared decoder and collects the quantities. The earliest and latest valid result
 * dates become the document's date range.
 */
#include "DocumentFacts.h"

#include "core/document/Document.h"
#include "core/document/DocumentReader.h"
#include "core/document/ReadProblemText.h"
#include "core/link/FirmwareVariant.h"
#include "core/results/CachedTexts.h"
#include "core/structure/ItemType.h"
#include "core/structure/StructureTree.h"
#include "core/table/StatusRollUp.h"
#include "core/table/TableExport.h"

#include <QRegularExpression>

#include <algorithm>

namespace dv {

// Drops every character QChar::isSpace accepts, not only blanks, and lowers the rest. An empty or
// all-blank name gives an empty key, so such names all match one another.
QString nameKey(const QString &name)
{
    QString key;
    key.reserve(name.size());
    for (const QChar c : name)
        if (!c.isSpace())
            key += c.toLower();
    return key;
}

QString itemPathKey(const QString &path)
{
    // The "/" separators are not spaces, so they survive nameKey and keep the names apart.
    return nameKey(path);
}

QDateTime resultDate(const LineBlock &resTextLines)
{
    for (const QString &line : resTextLines) {
        if (line.startsWith(QLatin1String("D;"))) {
            // Fields after "D": day, month, year, hour, minute, second. A missing or non-numeric
            // day, month or year reads as 0, which makes the date invalid, so the search goes on
            // to later lines.
            const QStringList f = line.split(u';');
            const QDateTime at(QDate(f.value(3).toInt(), f.value(2).toInt(), f.value(1).toInt()),
                               QTime(f.value(4).toInt(), f.value(5).toInt(), f.value(6).toInt()));
            if (at.isValid())
                return at;
        } else if (line.startsWith(QLatin1String("X#PD"))) {
            // One- or two-digit day and month, a four-digit year, then hour:minute with optional
            // seconds. An absent seconds capture reads as 0.
            static const QRegularExpression re(QStringLiteral("(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?"));
            const QRegularExpressionMatch m = re.match(line);
            if (!m.hasMatch())
                continue;
            const QDateTime at(QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()),
                               QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()));
            if (at.isValid())
                return at;
        }
    }
    // No line gave a valid date; callers keep such results out of the date range.
    return {};
}

DocumentFacts documentFacts(Document &doc, const ResultTexts &texts)
{
    DocumentFacts facts;
    facts.path = doc.path;
    facts.model = doc.instrumentField(DocInstrument::Model).trimmed();
    facts.serial = doc.instrumentField(DocInstrument::SerialNumber).trimmed();
    StructureTree &tree = doc.structure.tree;
    // Derived once per document and used both for the roll-up and for the decoder, so both read
    // the lines the same way.
    const QString variant = DeriveFirmwareVariant(doc.firmwareVariantSource(), VariantTarget::Child);
    // Runs before the walk, so each Status copied below is already the rolled-up one.
    RollUpStatus(tree, texts, variant);
    // One decoder for the whole walk; its current result is read right after each
    // DecodeResultLine, before the next line replaces it.
    ResultDocument decoding(texts);
    decoding.firmwareVariant = variant;
    for (const StructureNode *node : tree.nodesInTreeOrder()) {
        if (node->isRoot())
            continue;
        const TStructItemData &d = node->item;
        // The root's children are the Objects, listed whatever their type.
        if (node->parent() && node->parent()->isRoot())
            facts.objects << d.Name;
        const bool isResult = isMeasurementType(d.Type);
        // Results hanging straight under the root have no Object and are left out.
        if (!isResult || !node->parent() || node->parent()->isRoot())
            continue;
        ResultFact r;
        // The parent's path, so the fact names the item the result belongs to, not the result
        // node.
        r.itemPath = itemPath(node->parent());
        r.object = r.itemPath.section(u'/', 0, 0);
        r.nodeId = d.ID;
        r.name = d.Name;
        r.type = d.Type;
        r.status = d.Status;
        r.measuredAt = resultDate(d.ResText);
        for (const QString &line : d.FP_Strings) {
            // Only lines starting with "F" are decoded; every other line is skipped.
            if (!line.startsWith(u'F'))
                continue;
            DecodeResultLine(decoding, line, d.ProtVer, nullptr);
            // The first decoded line sets the code; later lines never overwrite it.
            if (r.functionCode < 0)
                r.functionCode = decoding.current.code();
            // A name already taken from an earlier line keeps its first value; later lines only
            // add new names.
            for (const QuantityFact &q : quantityFacts(decoding.current)) {
                const bool known = std::any_of(r.quantities.begin(), r.quantities.end(),
                                               [&](const QuantityFact &o) { return o.name == q.name; });
                if (!known)
                    r.quantities << q;
            }
        }
        // Undated results still join results but do not move the range.
        if (r.measuredAt.isValid()) {
            if (!facts.firstDate.isValid() || r.measuredAt < facts.firstDate)
                facts.firstDate = r.measuredAt;
            if (!facts.lastDate.isValid() || r.measuredAt > facts.lastDate)
                facts.lastDate = r.measuredAt;
        }
        facts.results << r;
    }
    return facts;
}

bool readDocumentFacts(const QString &path, const ResultTexts &texts,
                       const std::function<QString(const char *)> &text, DocumentFacts *facts, QString *problem)
{
    Document doc;
    const ReadResult read = readDocumentFile(path, doc);
    if (!read.ok()) {
        *problem = readProblemMessage(read, path, text);
        return false;
    }
    // Each text once per document: a lookup through the language file checks the file's stamp,
    // which cost more than decoding the result it names.
    const CachedTexts cached(texts);
    *facts = documentFacts(doc, cached);
    // Replaces the path copied from the document with the path the caller asked for.
    facts->path = path;
    return true;
}

} // namespace dv
