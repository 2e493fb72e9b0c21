#pragma once
// Sending a document's structure into the instrument, so that measurements taken on site are
// filed under the right item. Only structure items travel; measurement items and results stay
// in the document. Two dialects: the newer models take one numbered line per item ("MAS;1;2;0;
// code;name;!check"), four older models one object at a time, naming their parent by the object
// ID the instrument returned for it.
#include "core/instrument/InstrumentTable.h"
#include "core/link/LinkSession.h"

#include <QByteArray>
#include <QList>
#include <array>
#include <functional>

namespace dv {

class StructureNode;
class StructureTree;

// The dialect a model takes its structure in (the instrument table's column).
UploadDialect uploadDialectOf(const QString &modelKey);

// One item below the top of the tree, in tree order.
struct UploadItem
{
    StructureNode *node = nullptr;
    int level = 0;             // 1: directly under the top
    bool measurement = false;  // measurement items only advance the gauge
    std::array<int, 4> location{}; // sibling positions from the top, measurement items not counted
    int parent = -1;           // index of the parent item, -1 for the top
};

// Lists the items below the top and numbers them; writes Location1..Location4 of each
// structure item.
QList<UploadItem> numberUploadItems(StructureTree &tree);

enum class UploadShape { Fits, TooDeep, TooWide };
// Whether the numbered dialect can take the items: every structure item at most levelCount
// deep, at most 199 structure children per item.
UploadShape checkUploadShape(const QList<UploadItem> &items, int levelCount);
// The user's message for a refused shape.
QString uploadShapeText(UploadShape shape, int levelCount, const std::function<QString(const char *)> &text);

// The item line of the numbered dialect without its CR: the fields, then ";!" and the check
// value padded to four hexadecimal digits. Four levels add n4 and a closing "00" field.
QByteArray numberedItemLine(const std::array<int, 4> &location, int instrumentCode, const QByteArray &name, int levelCount);
// The five lines of the older dialect after "MAS\r" (each ended by CR). parentObject -1: the top.
QByteArray olderItemLines(int parentObject, const QByteArray &name, int type, const std::array<quint8, 5> &mask);
// An item name as the instrument takes it: Windows-1252 bytes; ";" and line breaks, which would
// break the item line apart, become "," and blanks.
QByteArray instrumentItemName(const QString &name);

enum class UploadResult {
    Sent,            // every structure item arrived
    NothingSent,     // the model takes no structure, or the user said No
    Refused,         // too deep or too wide: nothing was sent
    NoInstrument,    // no answer, failed identification or another instrument
    EraseFailed,     // the erase before the upload failed: the structure was not sent
    MemoryFull,      // the instrument's memory filled up during the upload
    Incomplete,      // some items were refused by the instrument
    Failed,          // the link broke off
    Cancelled
};

struct UploadOutcome
{
    UploadResult result = UploadResult::Failed;
    LinkStatus status = LinkStatus::Ok; // the link step that ended it
    int itemsSent = 0;
    int itemsFailed = 0;
    int levelCount = 3;
    bool ok() const { return result == UploadResult::Sent; }
};

// The questions the upload asks before it erases the instrument's memory.
struct UploadQuestions
{
    enum Answer { Yes, No, Cancel };
    // key: the question's language key; withCancel: Yes, No and Cancel instead of Yes and No.
    std::function<Answer(const char *key, bool withCancel)> ask;
};

// Sends the tree's structure to the instrument of the checked model (identified first when the
// model menu says "AutoFind"), with the messages and the transfer window of the link.
UploadOutcome uploadStructure(LinkSession &session, StructureTree &tree, const UploadQuestions &questions);

} // namespace dv
