// The command line's own INI reader against what the desktop program's settings store
// writes: every value written through QSettings reads back the same without Qt.
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "config/ini_file.h"
#include "config/settings.h"
#include "ui/qsettings_store.h"

using namespace trimora;

namespace {

// Opens the file with the core reader. The status starts as Missing, and anything other than Ok
// gives a warning, but the store is returned anyway. A file that was not read then fails at the
// comparisons, with this warning in the log.
IniFileStore OpenCore(const QString& file) {
    IniReadStatus status = IniReadStatus::Missing;
    IniFileStore store = IniFileStore::Open(file.toStdString(), status);
    if (status != IniReadStatus::Ok) qWarning("settings file not read");
    return store;
}

}  // namespace

class TestIniReader : public QObject {
    Q_OBJECT
private:
    // Serves as XDG_CONFIG_HOME for the whole test case, so nothing here touches the real user
    // configuration. It lives as long as the test object, which is past the last test function.
    QTemporaryDir configHome_;

private slots:
    void initTestCase() {
        QVERIFY(configHome_.isValid());
        // initTestCase runs before every test function, so each store built later resolves its
        // path against this folder.
        qputenv("XDG_CONFIG_HOME", configHome_.path().toUtf8());
    }

    void sameFileAsTheDesktopProgram() {
        QSettingsStore store;
        // Given getenv as the environment lookup, this sees the XDG_CONFIG_HOME set above, just as
        // the desktop store constructed with no file name does.
        const std::filesystem::path expected =
            UserSettingsFile([](const char* name) { return std::getenv(name); });
        QCOMPARE(QString::fromStdString(expected.string()), store.FileName());
    }

    void everySettingRoundTrips() {
        QTemporaryDir dir;
        const QString file = dir.filePath("Trimora.ini");
        // Each value below is changed from its default so a field that is dropped or mis-read
        // cannot match by accident. The texts carry what INI quoting must survive: quotes,
        // semicolons, an equals sign, backslashes, leading and trailing blanks, a leading @ (which
        // QSettings uses to mark typed values), a #, a tab, a newline and control bytes.
        Settings written = DefaultSettings("/opt/trimora");
        written.iLang = "Finished";
        written.Jezik = "English";
        written.JedMere = 4;
        written.AreaStyle = 5;
        written.Testera = 31;
        written.CENA1 = 12.75f;
        written.CENA2 = 0.1f;
        written.CompanyName = "Stolarija \"Đurić\", d.o.o.; Niš = jug";
        written.CompanyDetails = "  two leading, one trailing ";
        written.DateFormat = "@dd/mm/yyyy";
        written.DefFont = "DejaVu Sans";
        written.SoundPath = "C:\\Trimora\\sound 1.wav";
        written.rp1 = "/home/u/Projekti/kuhinja #1.trp";
        written.rp2 = "tab\there\nline";
        // The literal is split so that the hex escape ends at \x1f; written as one string, the
        // following 0 would be read as part of the escape.
        written.rp3 =
            "\x01\x1f"
            "0x";
        written.Kantiranje = true;
        written.PrintDuplicate = false;
        written.autoparam = 0;
        written.manparam = 1;
        written.Visak = 1234567;
        {
            // The block scope destroys the Qt store after Sync, so the file is complete on disk
            // before the core reader opens it.
            QSettingsStore qt(file);
            WindowPlacement window{20, 30, 900, 700, 0};
            qt.WriteString("iLang", written.iLang);
            SaveSettings(qt, written, written.Jezik, written.ProjectPath, window);
            // These fields are set on the expected value to match the WindowPlacement passed to
            // SaveSettings, so the whole-struct equality below also covers the window fields.
            written.frmtop = 20;
            written.frmleft = 30;
            written.frmwidth = 900;
            written.frmheight = 700;
            QVERIFY(qt.Sync());
        }
        IniFileStore core = OpenCore(file);
        // The stored Jezik must win over the "sr_RS" passed here, which is why the language read
        // back is English.
        const LoadedSettings read = LoadSettings(core, "/opt/trimora", "sr_RS");
        QCOMPARE(read.language, std::string("English"));
        QVERIFY(read.settings == written);
        // The equality above reports no detail when it fails. These comparisons print the values
        // of the fields whose escaping is most likely to go wrong.
        QCOMPARE(read.settings.CompanyName, written.CompanyName);
        QCOMPARE(read.settings.CompanyDetails, written.CompanyDetails);
        QCOMPARE(read.settings.rp2, written.rp2);
        QCOMPARE(read.settings.rp3, written.rp3);
    }

    // Each row is a text that QSettings has to quote or escape when it writes it.
    void textsWrittenByQSettingsReadTheSame_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "Velmar";
        QTest::newRow("empty") << "";
        QTest::newRow("comma") << "a,b";
        QTest::newRow("semicolon") << "a;b";
        QTest::newRow("quotes") << "say \"x\"";
        QTest::newRow("backslash") << "C:\\dir\\";
        QTest::newRow("at") << "@Invalid()";
        QTest::newRow("blanks") << "  ";
        QTest::newRow("serbian") << QString::fromUtf8("Šćepan Đorđević žuč");
        // A control character is followed by characters that are also hex digits, so the escaped
        // form of the control character must not take them in.
        QTest::newRow("control then digit") << QString(QChar(7)) + "5a";
        QTest::newRow("equals") << "k=v";
        // This character lies outside the Basic Multilingual Plane: four bytes in UTF-8 and a
        // surrogate pair in QString.
        QTest::newRow("astral") << QString::fromUtf8("\xF0\x9F\x94\xA8 saw");
    }

    void textsWrittenByQSettingsReadTheSame() {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString file = dir.filePath("t.ini");
        {
            QSettings qt(file, QSettings::IniFormat);
            qt.setValue("Trimora_1.3/Value", text);
            // QSettings percent-encodes the blank in a key, so the reader has to decode key names
            // as well as values.
            qt.setValue("Trimora_1.3/Key with blank", 7);
            qt.sync();
        }
        IniFileStore core = OpenCore(file);
        // The sentinel keeps a missing key from passing the "empty" row, where an empty default
        // would equal the expected text.
        QCOMPARE(QString::fromStdString(core.ReadString("Value").value_or("<missing>")), text);
        QCOMPARE(core.ReadInteger("Key with blank").value_or(-1), 7);
    }
};

QTEST_MAIN(TestIniReader)
#include "test_ini_reader.moc"
