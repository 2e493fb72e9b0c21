// Builds a language file from its source fragments. The fragments are UTF-8 INI text kept per
// subsystem, so that texts can be reviewed in plain diffs; the program reads one Windows-1252
// file per language with a single "Language" section, where "§" (0xA7) marks a line break.
//
//   langpack OUTPUT.ini FRAGMENT.ini...
//
// Fails on a key defined twice and on a character Windows-1252 cannot hold.
#include "core/text/CodePage.h"
#include "core/text/IniFile.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: langpack OUTPUT.ini FRAGMENT.ini...\n");
        return 2;
    }
    QByteArray out = "[Language]\r\n";
    QHash<QString, QString> seen;
    int errors = 0;
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        dv::IniFile ini;
        if (!ini.load(path)) {
            std::fprintf(stderr, "%s: cannot read\n", argv[i]);
            ++errors;
            continue;
        }
        const dv::IniFile::Section *s = ini.section("Language");
        if (!s)
            continue;
        for (const dv::IniFile::Entry &e : s->entries) {
            if (!e.isEntry)
                continue;
            const QString key = QString::fromUtf8(e.key);
            const QString text = QString::fromUtf8(e.value);
            if (seen.contains(key.toLower())) {
                std::fprintf(stderr, "%s: key %s already defined in %s\n", argv[i], e.key.constData(),
                             qPrintable(seen.value(key.toLower())));
                ++errors;
                continue;
            }
            seen.insert(key.toLower(), path);
            const QByteArray bytes = dv::toCp1252(text);
            if (dv::fromCp1252(bytes) != text) {
                std::fprintf(stderr, "%s: text of %s has characters outside Windows-1252\n", argv[i],
                             e.key.constData());
                ++errors;
            }
            out += e.key + '=' + bytes + "\r\n";
        }
    }
    if (errors)
        return 1;
    QSaveFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit()) {
        std::fprintf(stderr, "%s: cannot write\n", argv[1]);
        return 1;
    }
    return 0;
}
