// The regional variant read from the end of a firmware version text.
#include "core/link/FirmwareVariant.h"

#include <QTest>

// Each row gives a firmware version text, the variant name DeriveFirmwareVariant should return for
// it (empty when none is derived) and whether the Child target is asked instead of Main.
class TestFirmwareVariant : public QObject
{
    Q_OBJECT
private slots:
    void variants_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<bool>("child");
        // The forms of a code.
        QTest::newRow("code") << "4.12-E" << "EU" << false;
        // A code may be followed by one character, one digit, or a digit and one character. The
        // rows show a digit 2 is taken and a digit 5 is not, and a second character after the
        // digit loses the code.
        QTest::newRow("code x") << "4.12-Ex" << "EU" << false;
        QTest::newRow("code digit") << "4.12-E2" << "EU" << false;
        QTest::newRow("code digit char") << "4.12-E2a" << "EU" << false;
        QTest::newRow("digit 5 is no form") << "4.12-E5" << "" << false;
        QTest::newRow("two chars after digit") << "4.12-E2ab" << "" << false;
        QTest::newRow("no code") << "4.12" << "" << false;
        QTest::newRow("empty") << "" << "" << false;
        // Every code.
        QTest::newRow("-R") << "1-R" << "RUSIJA" << false;
        QTest::newRow("-D") << "1-D3" << "DORVANE" << false;
        QTest::newRow("-H") << "1-H" << "HUNGARIAN" << false;
        QTest::newRow("-ESP") << "1-ESP" << "ESP" << false;
        QTest::newRow("-AUS") << "1-AUS" << "AUS" << false;
        QTest::newRow("-Aus") << "1-Aus1" << "Aus" << false;
        QTest::newRow("-OST") << "1-OST" << "AVSTRIJA" << false;
        QTest::newRow("-LUM") << "1-LUMx" << "LUMARD" << false;
        QTest::newRow("-BRE") << "1-BRE" << "BRESKAL" << false;
        // RS2, RS3 followed by a character, and bare RS all lead to the same name, so the digit
        // does not pick a different variant here.
        QTest::newRow("-RS2") << "1-RS2" << "RASTNIK" << false;
        QTest::newRow("-RS3") << "1-RS3b" << "RASTNIK" << false;
        QTest::newRow("-RS") << "1-RS" << "RASTNIK" << false;
        QTest::newRow("-CH") << "1-CH" << "SVICA" << false;
        QTest::newRow("-SO") << "1-SO" << "SORANT" << false;
        QTest::newRow("-VE") << "1-VE" << "VELDA" << false;
        QTest::newRow("-IT") << "1-IT" << "OSTRAVEL" << false;
        QTest::newRow("-DE") << "2.0-DE" << "DE" << false;
        QTest::newRow("-MD") << "1-MD" << "MERIDANO" << false;
        QTest::newRow("-TV") << "1-TV" << "TAVELLON" << false;
        QTest::newRow("-NZ") << "1-NZ4" << "NEWZELAND" << false;
        // AU1 depends on the target: Main gives NEWZELAND and Child gives nothing, while the last
        // row shows another code (E2) still yields EU for Child.
        QTest::newRow("-AU1 main") << "1-AU1" << "NEWZELAND" << false;
        QTest::newRow("-AU1x main") << "1-AU1x" << "NEWZELAND" << false;
        QTest::newRow("-AU1 document copy") << "1-AU1" << "" << true;
        QTest::newRow("-AU12: no further forms") << "1-AU12" << "" << false;
        // UK written after a blank is recognised only when at least one blank follows it, so "1.0
        // UK" with nothing after it derives no variant.
        QTest::newRow("UK two blanks") << "1.0 UK  " << "QUENTAR" << false;
        QTest::newRow("UK one blank") << "1.0 UK " << "QUENTAR" << false;
        QTest::newRow("UKx two blanks") << "1.0 UKx  " << "QUENTAR" << false;
        QTest::newRow("UK without blank") << "1.0 UK" << "" << false;
        QTest::newRow("-Q") << "1-Q" << "QUENTAR" << false;
        QTest::newRow("-UKE") << "1-UKE" << "QUENTAR" << false;
        QTest::newRow("-UK") << "1-UK2" << "QUENTAR" << false;
        QTest::newRow("-CALDRIS") << "1-CALDRIS" << "CALDRIS" << false;
        QTest::newRow("-FERNOLD") << "1-FERNOLD" << "FERNOLD" << false;
        // Only the code at the very end of the text is read; "-E" earlier in "1-E-X" does not
        // count.
        QTest::newRow("codes elsewhere do not count") << "1-E-X" << "" << false;
        QTest::newRow("document copy, other codes") << "1-E2" << "EU" << true;
    }
    void variants()
    {
        QFETCH(QString, version);
        QFETCH(QString, variant);
        QFETCH(bool, child);
        // The expected text is compared whole, so an empty expected value also checks that nothing
        // at all is returned.
        QCOMPARE(dv::DeriveFirmwareVariant(version, child ? dv::VariantTarget::Child : dv::VariantTarget::Main), variant);
    }
};

QTEST_GUILESS_MAIN(TestFirmwareVariant)
#include "tst_firmwarevariant.moc"
