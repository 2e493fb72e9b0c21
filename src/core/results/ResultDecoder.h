#pragma once
// Decoding raw result lines ("F;" + function code + ";" + sub-function + ";" + status + ";" values,
// optionally ended by ";!" and a check text) into the document's current result.
#include "ResultsData.h"

#include <QByteArray>
#include <QString>

namespace dv {

class TextLookup;

// Where the results code gets language texts (titles, units, labels) from.
class ResultTexts
{
public:
    virtual ~ResultTexts() = default;
    virtual QString text(const QByteArray &key) const = 0;
};

// The program's language file as a text source.
class LookupResultTexts : public ResultTexts
{
public:
    explicit LookupResultTexts(const TextLookup &lookup) : m_lookup(lookup) {}
    QString text(const QByteArray &key) const override;

private:
    const TextLookup &m_lookup;
};

// What decoding and building display lines need of a document window: its current result, its
// new-function flag, its firmware variant and its texts.
struct ResultDocument
{
    explicit ResultDocument(const ResultTexts &t) : texts(t) {}

    TResultsData current;
    bool newFunction = false; // set when a line met a function, sub-function, status or field this version does not know
    QString firmwareVariant;  // FirmwareVariant of the document ("AUS", "Aus", "QUENTAR", "NEWZELAND", "FERNOLD" …)
    bool units = true;        // off: values keep no unit texts (for readers of codes and state bytes only)
    const ResultTexts &texts;
};

// A result node's data that decoding and building read and write.
struct ResultNode
{
    QStringList displayLines;
    int protVer = 0;
    TGraphData_SolarCurve solar; // PV curve points, filled while a function-66 line is decoded
};

// Decodes one raw line into doc.current. A line that is empty or does not start with "F" leaves
// the current result unchanged. node may be null (its curve points are then not filled).
void DecodeResultLine(ResultDocument &doc, const QString &line, int protVer, ResultNode *node);

// Empties every text and value of the current result and zeroes its state bytes.
void ClearCurrentResult(ResultDocument &doc);

// Stores a received value text: its numeric part becomes the value text, a trailing text (a unit
// prefix such as "k", "m", "M") is put in front of the unit text. Empty texts and symbol
// placeholders ("#S…") are stored whole.
void SplitUnitPrefix(TResultValue &target, const QString &received);

// The unit class of a function code and the base units of a sub-record for it.
int unitClassForCode(int code);
void FillUnits(TFunct &record, int unitClass, const ResultTexts &texts);

} // namespace dv
