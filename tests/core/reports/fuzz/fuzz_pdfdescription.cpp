// Any bytes as the PDF hand-over's description ("ExportForPDFPrint.txt") as dorvane-pdf reads
// it. Checked:
// - a refused description: the converter says why (its exit status 2, a message naming the
//   file) and writes nothing beside it;
// - an accepted one: what it says, written again by the program's writer, is accepted too and
//   reads back the same (every header line the writer knows, the comments, the table's rows
//   and cells).
// The PDF itself is not drawn here (fonts make it far too slow for fuzzing); the converter's
// tests draw accepted descriptions.
#include "FuzzCheck.h"
#include "core/reports/PdfDescription.h"
#include "pdf/PdfConverter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// The header lines the writer knows, by the key they are read back under.
struct Known
{
    const char *key;
    QString dv::PdfDescriptionHeader::*field;
};
const Known kKnown[] = {
    {"Title_caption", &dv::PdfDescriptionHeader::titleCaption},
    {"Operator_caption", &dv::PdfDescriptionHeader::operatorCaption},
    {"Operator value_1", &dv::PdfDescriptionHeader::operator1},
    {"Operator value_2", &dv::PdfDescriptionHeader::operator2},
    {"TestSite_caption", &dv::PdfDescriptionHeader::testSiteCaption},
    {"TestSite value_1", &dv::PdfDescriptionHeader::testSite1},
    {"TestSite_value_2", &dv::PdfDescriptionHeader::testSite2},
    {"InstrumentsData_caption", &dv::PdfDescriptionHeader::instrumentsCaption},
    {"Type_caption", &dv::PdfDescriptionHeader::typeCaption},
    {"Type_value", &dv::PdfDescriptionHeader::typeValue},
    {"Model_caption", &dv::PdfDescriptionHeader::modelCaption},
    {"Model_value", &dv::PdfDescriptionHeader::modelValue},
    {"SerialNo_caption", &dv::PdfDescriptionHeader::serialCaption},
    {"SerialNo_value", &dv::PdfDescriptionHeader::serialValue},
    {"Producer_caption", &dv::PdfDescriptionHeader::producerCaption},
    {"Producer_value", &dv::PdfDescriptionHeader::producerValue},
    {"ReportCreatedOn_caption", &dv::PdfDescriptionHeader::dateCaption},
    {"ReportCreatedOn_value", &dv::PdfDescriptionHeader::dateValue},
    {"Comment_caption", &dv::PdfDescriptionHeader::commentCaption},
    {"Footer_value", &dv::PdfDescriptionHeader::footer},
    {"Page_caption", &dv::PdfDescriptionHeader::pageCaption},
    {"PageOf_caption", &dv::PdfDescriptionHeader::pageOfCaption},
    {"Logo_value", &dv::PdfDescriptionHeader::logoPath},
};

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString problem = dv::pdfDescriptionProblem(bytes);
    if (!problem.isEmpty()) {
        // As dorvane-pdf is started: the description in a folder of its own.
        const QDir dir(scratch().path());
        const QString path = dir.filePath(QString::fromLatin1(dv::kPdfDescriptionFile));
        QFile f(path);
        DV_FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(), "the scratch file is written");
        f.close();
        QString message;
        DV_FUZZ_CHECK(dv::convertPdfDescription(path, &message) == 2, "a refused description ends with status 2");
        DV_FUZZ_CHECK(message.startsWith(path + QStringLiteral(": ")) && message.size() > path.size() + 2,
              "a refused description says which file and why");
        DV_FUZZ_CHECK(dir.entryList(QDir::Files | QDir::Hidden | QDir::System).size() == 1, "a refused description writes nothing");
        return 0;
    }

    const dv::PdfDescription read = dv::parsePdfDescription(bytes);
    dv::PdfDescriptionHeader header;
    for (const Known &k : kKnown)
        header.*k.field = read.value(QString::fromLatin1(k.key));
    header.comments = read.comments;
    const QByteArray again = dv::pdfDescriptionBytes(header, read.tableRows, !bytes.isEmpty());
    DV_FUZZ_CHECK(dv::pdfDescriptionProblem(again).isEmpty(), "the written description is accepted");
    const dv::PdfDescription back = dv::parsePdfDescription(again);
    for (const Known &k : kKnown)
        DV_FUZZ_CHECK(back.value(QString::fromLatin1(k.key)) == read.value(QString::fromLatin1(k.key)), "a header line reads back the same");
    DV_FUZZ_CHECK(back.comments == read.comments, "the comments read back the same");
    DV_FUZZ_CHECK(back.tableRows == read.tableRows, "the table reads back the same");
    return 0;
}
