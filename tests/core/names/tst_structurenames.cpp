// The structure name lists in "StructureNames.ini", the value lists of the settings boxes and the
// current name of each type in the settings key.
#include "TestSupport.h"
#include "core/app/AppContext.h"
#include "core/names/StructureNames.h"
#include "core/structure/ItemType.h"
#include "core/text/CodePage.h"
#include "core/text/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace dv;

namespace {

const QString kNames = QStringLiteral("StructureNames.ini");

// A program folder whose context speaks the given language ("DEUTSCH" is a first start's).
std::unique_ptr<AppContext> makeContext(const dvtest::ProgramFolder &pf, const QString &language)
{
    {
        // The store is opened in its own scope so that it is destroyed before the context opens
        // its own store on the same file.
        SettingsStore s(QStringLiteral("P"), pf.settingsFile());
        s.writeString(QStringLiteral("Language"), language);
        // LangIndex is written alongside the language name: 0 for ENGLISH and 1 for any other
        // language.
        s.writeInt(QStringLiteral("LangIndex"), language == QLatin1String("ENGLISH") ? 0 : 1);
    }
    auto ctx = std::make_unique<AppContext>(AppPaths(pf.path(), QStringLiteral("DOR_PC-Win_NV_300_Main.ini")),
                                            std::make_unique<SettingsStore>(QStringLiteral("P"), pf.settingsFile()));
    ctx->resolveLanguage();
    return ctx;
}

// Reads the keys of one section through IniFile and converts each with fromCp1252. The tests
// therefore compare names as the program reads them back, not as raw bytes.
QStringList keysOf(const QString &path, const char *section)
{
    IniFile ini;
    ini.load(path);
    QStringList out;
    for (const QByteArray &k : ini.keys(section))
        out << fromCp1252(k);
    return out;
}

// Cuts a section out of the raw file bytes, from its header up to the next "\r\n[" or the end of
// the file, with comments and blank lines included. Example: from "[A]\r\nx=\r\n[B]" with header
// "[A]" it returns "[A]\r\nx=". If the header is missing, the result is empty.
QByteArray sectionBytes(const QByteArray &file, const QByteArray &header)
{
    const qsizetype from = file.indexOf(header);
    if (from < 0)
        return {};
    const qsizetype to = file.indexOf("\r\n[", from + 1);
    return file.mid(from, to < 0 ? -1 : to - from);
}

} // namespace

class TestStructureNames : public QObject
{
    Q_OBJECT
private slots:
    void nameTypesAreTheSeventeenInFileOrder()
    {
        QStringList sections;
        // nameTypes lists the item types in the order of their sections in the file, and
        // itemNameListKey maps each type to its section name.
        for (int type : StructureNames::nameTypes())
            sections << itemNameListKey(type);
        QCOMPARE(sections.join(u' '),
                 QStringLiteral("OBJECT BLOCK LIGHTNING_ROT MPE FUSE RCD ELECTRODE CONNECTION_EL CONNECTION_MPE "
                                "EARTHING FLOR ROOM TABLE CONNECTION INVERTER PANEL STRING"));
        // These types have no settings box in this edition; the second loop checks types that do
        // have one.
        for (int type : {ItemType::Floor, ItemType::Room, ItemType::Table, ItemType::Root, ItemType::Object_AN})
            QVERIFY(!StructureNames::editionHasBox(type));
        for (int type : {ItemType::Object, ItemType::Earthing, ItemType::Connection, ItemType::String})
            QVERIFY(StructureNames::editionHasBox(type));
    }

    void ensureDefaultNames_data()
    {
        QTest::addColumn<QByteArray>("fuseSection");
        QTest::addColumn<QStringList>("expected");
        // Each row gives the FUSE section to write after a fixed PHASE section, and the FUSE keys
        // expected afterwards. The German default for a fuse is "SICHERUNG".
        QTest::newRow("missing section") << QByteArray() << QStringList{"SICHERUNG"};
        QTest::newRow("empty section") << QByteArray("[FUSE]\r\n") << QStringList{"SICHERUNG"};
        // The default is missing here: "SICHERUNG 2" is a different key and does not count as it.
        // The default is therefore put in front of the existing names.
        QTest::newRow("default put first") << QByteArray("[FUSE]\r\nF1=\r\nSICHERUNG 2=\r\nF 3=\r\n")
                                           << QStringList{"SICHERUNG", "F1", "SICHERUNG 2", "F 3"};
        QTest::newRow("default kept where it is") << QByteArray("[FUSE]\r\nF1=\r\nSICHERUNG=\r\nF2=\r\n")
                                                  << QStringList{"F1", "SICHERUNG", "F2"};
        // A key that differs only in case counts as the default, so nothing is added.
        QTest::newRow("default in other case") << QByteArray("[FUSE]\r\nF1=\r\nsicherung=\r\n")
                                               << QStringList{"F1", "sicherung"};
    }
    void ensureDefaultNames()
    {
        QFETCH(QByteArray, fuseSection);
        QFETCH(QStringList, expected);
        dvtest::ProgramFolder pf;
        // This section has a comment line and a key with a space before "=". Everything before
        // FUSE must come through byte for byte.
        const QByteArray phase = "[PHASE]\r\n; kept as it is\r\nL1=\r\nL2 =\r\n\r\n";
        QVERIFY(dvtest::writeFile(pf.file(kNames), phase + fuseSection));
        auto ctx = makeContext(pf, QStringLiteral("DEUTSCH"));
        StructureNames names(*ctx);
        QCOMPARE(names.defaultName(ItemType::Fuse), QStringLiteral("SICHERUNG"));
        names.ensureDefaultNames();
        const QByteArray after = dvtest::readAll(pf.file(kNames));
        // Only the part of the file after PHASE may change, so the head of the file is compared
        // byte for byte.
        QVERIFY(after.startsWith(phase));
        QCOMPARE(keysOf(pf.file(kNames), "FUSE"), expected);
        // Sections missing from the file are added holding only their default name.
        QCOMPARE(keysOf(pf.file(kNames), "CONNECTION"), QStringList{"ANSCHLUSS"});
        QCOMPARE(keysOf(pf.file(kNames), "CONNECTION_MPE"), QStringList{"ANSCHL. HPA"});
        // Every "\n" must belong to a "\r\n", so added lines use the same ends as the rest of the
        // file.
        QCOMPARE(after.count("\n"), after.count("\r\n")); // line ends stay CR LF
        // A second start finds every default and leaves the file alone.
        names.ensureDefaultNames();
        // With every default already present, a second call leaves the file unchanged.
        QCOMPARE(dvtest::readAll(pf.file(kNames)), after);
        names.loadNameLists();
        QCOMPARE(names.nameList(ItemType::Fuse), expected);
        // The key "L2 " written with a space before "=" comes back as "L2".
        QCOMPARE(names.valueList(QStringLiteral("PHASE")), (QStringList{"L1", "L2"}));
    }

    void missingFileIsCreatedWithOneNamePerSection()
    {
        dvtest::ProgramFolder pf;
        auto ctx = makeContext(pf, QStringLiteral("ENGLISH"));
        StructureNames names(*ctx);
        // Without the file, the lists are empty and loading does not create it.
        names.loadNameLists();
        QCOMPARE(names.nameList(ItemType::Fuse), QStringList());
        QCOMPARE(names.valueList(QStringLiteral("PHASE")), QStringList());
        QVERIFY(!QFile::exists(pf.file(kNames)));
        // Only ensureDefaultNames creates the file; each section then holds exactly its one
        // default.
        names.ensureDefaultNames();
        QVERIFY(QFile::exists(pf.file(kNames)));
        names.loadNameLists();
        for (int type : StructureNames::nameTypes())
            QCOMPARE(names.nameList(type), QStringList{names.defaultName(type)});
        QCOMPARE(names.nameList(ItemType::LightningRod), QStringList{"LIGHTNING ROD"});
        // In English the STRING default is "STRING", and new sections are written with CR LF line
        // ends.
        QVERIFY(dvtest::readAll(pf.file(kNames)).contains("[STRING]\r\nSTRING=\r\n"));
    }

    // An installed program keeps its lists in the user's folder, seeded from the shipped file.
    void shippedFileSeedsTheUsersCopy()
    {
        // The shipped file is copied into a separate data folder. The program treats that folder
        // as its data location, and the file must not be written there.
        dvtest::ProgramFolder data;
        QVERIFY(QFile::copy(dvtest::builtFile(kNames), data.file(kNames)));
        const QByteArray shipped = dvtest::readAll(data.file(kNames));
        QVERIFY(shipped.contains("\r\n") && !shipped.contains("\n\n"));
        for (const char *language : {"ENGLISH", "DEUTSCH"}) {
            // Using separate executable and user folders makes the paths non-portable. filePath
            // must then point into the user folder.
            QTemporaryDir exe, user;
            dvtest::ProgramFolder settingsHome;
            {
                SettingsStore s(QStringLiteral("P"), settingsHome.settingsFile());
                s.writeString(QStringLiteral("Language"), QString::fromLatin1(language));
            }
            AppContext ctx(AppPaths(exe.path(), QStringLiteral("DOR_PC-Win_NV_300_Main.ini"), data.path(), user.path()),
                           std::make_unique<SettingsStore>(QStringLiteral("P"), settingsHome.settingsFile()));
            ctx.resolveLanguage();
            QVERIFY(!ctx.paths().isPortable());
            StructureNames names(ctx);
            QCOMPARE(names.filePath(), QDir(user.path()).filePath(kNames));
            names.ensureDefaultNames();
            const QByteArray mine = dvtest::readAll(names.filePath());
            if (QByteArray(language) == "ENGLISH") {
                // Every English default is already in the shipped file, so the user's copy equals
                // it byte for byte.
                QCOMPARE(mine, shipped); // every English default is shipped already
            } else {
                // In German, "SICHERUNG" is put before the shipped "FUSE". A section with no
                // default, such as CROSS_SECTION, is copied unchanged.
                QCOMPARE(keysOf(names.filePath(), "FUSE"), (QStringList{"SICHERUNG", "FUSE"}));
                QCOMPARE(sectionBytes(mine, "[CROSS_SECTION]"), sectionBytes(shipped, "[CROSS_SECTION]"));
            }
            // Whatever the language, the shipped file itself is never written.
            QCOMPARE(dvtest::readAll(data.file(kNames)), shipped);
        }
    }

    void shippedValueLists_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("entry");
        // Each row names a value-list section of the shipped file and one entry it must contain.
        // The cross-section entry has a superscript two that must survive decoding from
        // Windows-1252.
        QTest::newRow("phase") << "PHASE" << "L1-L2-L3";
        QTest::newRow("cross section, Windows-1252 superscript") << "CROSS_SECTION" << QStringLiteral("2,5 mm\u00B2");
        QTest::newRow("wiring") << "WIRING_TYPE" << "NYM-J";
        QTest::newRow("insulation") << "INSULATION_TYPE" << "PVC";
        QTest::newRow("breaker") << "CIRCUIT_BREAKER" << "B16";
        QTest::newRow("trip time") << "TRIPING_TIME" << "0,4 s";
        QTest::newRow("RCD type") << "RCD_TYPE" << "A";
        QTest::newRow("residual current") << "DIFF_CURRENT" << "30 mA";
        QTest::newRow("nominal current") << "NOM_CURRENT" << "16 A";
    }
    void shippedValueLists()
    {
        QFETCH(QString, section);
        QFETCH(QString, entry);
        dvtest::ProgramFolder pf;
        QVERIFY(QFile::copy(dvtest::builtFile(kNames), pf.file(kNames)));
        auto ctx = makeContext(pf, QStringLiteral("ENGLISH"));
        const QStringList values = StructureNames(*ctx).valueList(section);
        QVERIFY2(values.contains(entry), qPrintable(values.join(u'|')));
        // Every shipped value must also pass isStorableName, so saving it again keeps it as it is.
        for (const QString &v : values)
            QVERIFY2(StructureNames::isStorableName(v), qPrintable(v));
    }

    void saveNameListsWritesOnlyTheEditionsSections()
    {
        dvtest::ProgramFolder pf;
        // FLOR, ROOM and TABLE belong to types without a box in this edition, and PHASE is a value
        // list. The ROOM key holds the Windows-1252 byte that reads back as "Ü".
        const QByteArray before = "[FUSE]\r\nF1=\r\nF2=\r\n\r\n[FLOR]\r\n; ground floor first\r\nEG=\r\nOG=\r\n\r\n"
                                  "[ROOM]\r\nK\xdc" "CHE=\r\n\r\n[TABLE]\r\n\r\n[PHASE]\r\nL1=\r\n";
        QVERIFY(dvtest::writeFile(pf.file(kNames), before));
        auto ctx = makeContext(pf, QStringLiteral("DEUTSCH"));
        StructureNames names(*ctx);
        names.loadNameLists();
        QCOMPARE(names.nameList(ItemType::Room), QStringList{QStringLiteral("K\u00DCCHE")});
        // The list mixes repeats and problem names: "f3" repeats "F3" in another case, "" is
        // empty, " F4" starts with a space, "A=B" and "[X" contain INI syntax, and "ć F6" has a
        // character outside Windows-1252. Only "F3", "F1" and "€ F5" are expected in the file.
        names.setNameList(ItemType::Fuse, {"F3", "F1", "f3", "", " F4", "A=B", "[X", QStringLiteral("\u20AC F5"),
                                           QStringLiteral("\u0107 F6")});
        // Floor and Room change only in memory. Their types have no box in this edition, so their
        // sections must stay as they were.
        names.setNameList(ItemType::Floor, {"CHANGED"});
        names.setNameList(ItemType::Room, {});
        names.setNameList(ItemType::Earthing, {QStringLiteral("ERDUNG S\u00DCD")});
        names.saveNameLists();
        // After a successful save, lastWriteError is empty.
        QVERIFY(names.lastWriteError().isEmpty());
        const QByteArray after = dvtest::readAll(pf.file(kNames));
        // Names that could not be read back as written are left out, and so are repeats.
        QCOMPARE(keysOf(pf.file(kNames), "FUSE"), (QStringList{"F3", "F1", QStringLiteral("\u20AC F5")}));
        QCOMPARE(keysOf(pf.file(kNames), "EARTHING"), QStringList{QStringLiteral("ERDUNG S\u00DCD")});
        // "Ü" is written as a single Windows-1252 byte, not as UTF-8.
        QVERIFY(after.contains("ERDUNG S\xdc" "D=\r\n"));
        // Each of these sections is compared byte for byte with the file written before the save.
        for (const QByteArray &header : {QByteArray("[FLOR]"), QByteArray("[ROOM]"), QByteArray("[TABLE]"),
                                         QByteArray("[PHASE]")})
            QCOMPARE(sectionBytes(after, header), sectionBytes(before, header));
        // The hidden rows of this edition still have boxes, so their sections are written.
        QVERIFY(after.contains("[STRING]"));
    }

    void currentNamesRoundTrip()
    {
        dvtest::ProgramFolder pf;
        auto ctx = makeContext(pf, QStringLiteral("DEUTSCH"));
        // FUSE is stored with a value, which must be kept. RCD is stored empty and must get its
        // label text. Block has no key and must get "Verteiler", not the upper-case list default.
        ctx->settings().writeString(QStringLiteral("FUSE"), QStringLiteral("F-"));
        ctx->settings().writeString(QStringLiteral("RCD"), QString());
        StructureNames names(*ctx);
        // ensureCurrentNames fills the settings keys and loadCurrentNames reads them into the
        // object; currentName needs both calls first.
        names.ensureCurrentNames();
        names.loadCurrentNames();
        QCOMPARE(names.currentName(ItemType::Fuse), QStringLiteral("F-"));          // kept
        QCOMPARE(names.currentName(ItemType::RCD), QStringLiteral("RCD"));          // empty: label text
        QCOMPARE(names.currentName(ItemType::Block), QStringLiteral("Verteiler"));  // missing: not upper-cased
        QCOMPARE(names.currentName(ItemType::Floor), QStringLiteral("Etage"));

        names.setCurrentName(ItemType::Block, QStringLiteral("UV \u00D6STLICH"));
        names.setCurrentName(ItemType::Floor, QStringLiteral("OG"));
        names.saveCurrentNames();
        StructureNames again(*ctx);
        again.loadCurrentNames();
        QCOMPARE(again.currentName(ItemType::Block), QStringLiteral("UV \u00D6STLICH"));
        QCOMPARE(again.currentName(ItemType::Fuse), QStringLiteral("F-"));
        // Floor has no box in this edition, so saveCurrentNames does not store it. A fresh reader
        // sees an empty name, while the object that was edited still holds "OG".
        QCOMPARE(again.currentName(ItemType::Floor), QString()); // no box in this edition
        QCOMPARE(names.currentName(ItemType::Floor), QStringLiteral("OG"));
    }

    void clearCurrentNamesEmptiesAllSeventeen()
    {
        dvtest::ProgramFolder pf;
        auto ctx = makeContext(pf, QStringLiteral("DEUTSCH"));
        StructureNames names(*ctx);
        names.ensureCurrentNames();
        names.loadCurrentNames();
        // clearCurrentNames writes an empty value under every type's key rather than removing the
        // key, and it leaves the loaded names in memory.
        names.clearCurrentNames();
        for (int type : StructureNames::nameTypes()) {
            QVERIFY(ctx->settings().contains(itemNameListKey(type)));
            // The fallback "x" would show up if the key were missing, so this checks that the key
            // exists with an empty value.
            QCOMPARE(ctx->settings().readString(itemNameListKey(type), QStringLiteral("x")), QString());
        }
        QCOMPARE(names.currentName(ItemType::Fuse), QStringLiteral("Sicherung"));
        // The next start, in English now, fills them in the new language.
        ctx->settings().writeString(QStringLiteral("Language"), QStringLiteral("ENGLISH"));
        // With the language switched, ensureCurrentNames fills the emptied keys again, now with
        // the English names.
        ctx->resolveLanguage();
        names.ensureCurrentNames();
        names.loadCurrentNames();
        QCOMPARE(names.currentName(ItemType::Fuse), QStringLiteral("Fuse"));
        QCOMPARE(names.currentName(ItemType::ConnectionMPE), QStringLiteral("Conn. MPE"));
    }

    void adoptTypedName_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("adopted");
        // Only an exact, case-sensitive entry of the type's list is adopted, and only for a type
        // that has a box.
        QTest::newRow("list entry") << ItemType::Fuse << "F2" << true;
        QTest::newRow("not in the list") << ItemType::Fuse << "F9" << false;
        QTest::newRow("other case") << ItemType::Fuse << "f2" << false;
        QTest::newRow("empty") << ItemType::Fuse << "" << false;
        QTest::newRow("no box in this edition") << ItemType::Floor << "EG" << false;
        // Measurement has no name list at all, so nothing can be adopted for it.
        QTest::newRow("no name list") << ItemType::Measurement << "F2" << false;
    }
    void adoptTypedName()
    {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(bool, adopted);
        dvtest::ProgramFolder pf;
        QVERIFY(dvtest::writeFile(pf.file(kNames), "[FUSE]\r\nF1=\r\nF2=\r\n[FLOR]\r\nEG=\r\n"));
        auto ctx = makeContext(pf, QStringLiteral("DEUTSCH"));
        StructureNames names(*ctx);
        names.ensureCurrentNames();
        names.loadNameLists();
        names.loadCurrentNames();
        // The Block name is set but not saved. If the typed name is adopted, all current names are
        // stored, so "UV" reaches the settings too. If it is refused, nothing is stored and Block
        // keeps its default.
        names.setCurrentName(ItemType::Block, QStringLiteral("UV")); // typed in a cancelled dialog
        QCOMPARE(names.adoptTypedName(type, typed), adopted);
        StructureNames stored(*ctx);
        stored.loadCurrentNames();
        if (adopted) {
            QCOMPARE(names.currentName(type), typed);
            QCOMPARE(stored.currentName(type), typed);
            QCOMPARE(stored.currentName(ItemType::Block), QStringLiteral("UV")); // all names are stored
        } else {
            QCOMPARE(stored.currentName(ItemType::Fuse), QStringLiteral("Sicherung"));
            QCOMPARE(stored.currentName(ItemType::Block), QStringLiteral("Verteiler"));
        }
    }

    void unwritableFolderIsReported()
    {
        dvtest::ProgramFolder pf;
        auto ctx = makeContext(pf, QStringLiteral("DEUTSCH"));
        StructureNames names(*ctx);
        // A folder sitting at the file's path makes writing fail. Both saveNameLists and
        // ensureDefaultNames must report this through lastWriteError.
        QVERIFY(QDir().mkpath(pf.file(kNames))); // a folder where the file should be
        names.loadNameLists();
        names.setNameList(ItemType::Fuse, {"F1"});
        names.saveNameLists();
        QVERIFY(!names.lastWriteError().isEmpty());
        names.ensureDefaultNames();
        QVERIFY(!names.lastWriteError().isEmpty());
    }

    // Another program changed the file since the lists were read: both sides' changes survive.
    void mergeKeepsBothSidesChanges_data()
    {
        // base is the list as it was read, mine the edited list, theirs the file as it is now, and
        // merged the expected result.
        QTest::addColumn<QStringList>("base");
        QTest::addColumn<QStringList>("mine");
        QTest::addColumn<QStringList>("theirs");
        QTest::addColumn<QStringList>("merged");
        const QStringList abc{"A", "B", "C"};
        // When theirs equals base, mine is taken whole, order included.
        QTest::newRow("nobody else changed it") << abc << QStringList{"C", "A", "X"} << abc << QStringList{"C", "A", "X"};
        // A name they added after base is appended after mine.
        QTest::newRow("they added") << abc << QStringList{"A", "B", "C", "X"} << QStringList{"A", "B", "C", "Y"}
                                    << QStringList{"A", "B", "C", "X", "Y"};
        // A name they removed is dropped, and the rest keep mine's order.
        QTest::newRow("they removed") << abc << QStringList{"C", "B", "A"} << QStringList{"A", "C"} << QStringList{"C", "A"};
        // A name both sides added appears once, at mine's position.
        QTest::newRow("both added the same") << abc << QStringList{"A", "B", "C", "X"} << QStringList{"X", "A", "B", "C"}
                                             << QStringList{"A", "B", "C", "X"};
        // My removals hold even when theirs kept the names.
        QTest::newRow("I removed, they kept") << abc << QStringList{"A"} << abc << QStringList{"A"};
    }
    void mergeKeepsBothSidesChanges()
    {
        QFETCH(QStringList, base);
        QFETCH(QStringList, mine);
        QFETCH(QStringList, theirs);
        QFETCH(QStringList, merged);
        QCOMPARE(StructureNames::mergeNameList(base, mine, theirs), merged);
    }
};

QTEST_GUILESS_MAIN(TestStructureNames)
#include "tst_structurenames.moc"
