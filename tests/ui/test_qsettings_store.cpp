/*
 * Checks the settings store against INI files in temporary folders. Typed values are written and
 * synced, read back by a fresh store on the same file, and found as plain text in the file.
 * Hand-written values of the wrong kind read as absent, and LoadSettings falls back to defaults
 * for those keys only. initTestCase points XDG_CONFIG_HOME at a temporary folder first, so the
 * store built without a file name resolves there.
 */
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "config/settings.h"
#include "ui/qsettings_store.h"

using namespace trimora;

class TestQSettingsStore : public QObject {
    Q_OBJECT
private:
    // A member, so the folder named by XDG_CONFIG_HOME lasts until the last slot has run.
    QTemporaryDir configHome_;

private slots:
    // The default file must never land in the real user's configuration folder.
    void initTestCase() {
        QVERIFY(configHome_.isValid());
        // Must run before any store without a file name is built; on Unix-like systems
        // QStandardPaths takes the config location from this variable.
        qputenv("XDG_CONFIG_HOME", configHome_.path().toUtf8());
    }

    void kindsRoundTripThroughTheFile() {
        QTemporaryDir dir;
        const QString file = dir.filePath("t.ini");
        {
            // The inner scope destroys the writer before a second store opens the same file, and
            // Sync is expected to succeed first.
            QSettingsStore store(file);
            QVERIFY(store.WriteString("CompanyName",
                                      "Velmar, \xC5\xA0"
                                      "abac \"d.o.o.\""));
            // A value of a single space has to come back as a space, not trimmed to nothing.
            QVERIFY(store.WriteString("wbtable", " "));
            QVERIFY(store.WriteInteger("Testera", -40000));
            QVERIFY(store.WriteBool("Zvuk", false));
            QVERIFY(store.WriteDouble("CENA1", 0.1));
            QVERIFY(store.WriteDouble("CENA2", 12.5));
            QVERIFY(store.Sync());
        }
        QSettingsStore store(file);
        QVERIFY(store.ValueExists("Testera"));
        QVERIFY(!store.ValueExists("Visak"));
        QCOMPARE(store.ReadString("CompanyName").value(), std::string("Velmar, \xC5\xA0"
                                                                      "abac \"d.o.o.\""));
        QCOMPARE(store.ReadString("wbtable").value(), std::string(" "));
        QCOMPARE(store.ReadInteger("Testera").value(), -40000);
        QCOMPARE(store.ReadBool("Zvuk").value(), false);
        QCOMPARE(store.ReadDouble("CENA1").value(), 0.1);
        QCOMPARE(store.ReadDouble("CENA2").value(), 12.5);
        QVERIFY(!store.ReadInteger("Visak").has_value());

        // Stored as plain numbers under the version group.
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray text = raw.readAll();
        QVERIFY(text.contains("[Trimora_1.3]"));
        QVERIFY(text.contains("CENA2=12.5"));
        QVERIFY(text.contains("Testera=-40000"));
    }

    void wrongKindReadsAsMissing() {
        QTemporaryDir dir;
        const QString file = dir.filePath("t.ini");
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::WriteOnly));
        // JedMere and Testera hold no integer, CENA1 uses a comma as its decimal mark, and Zvuk is
        // empty. Only AreaStyle reads as its kind.
        raw.write("[Trimora_1.3]\nJedMere=abc\nCENA1=12,5\nTestera=4.5\nZvuk=\nAreaStyle=3\n");
        raw.close();
        QSettingsStore store(file);
        QVERIFY(store.ValueExists("JedMere"));
        QVERIFY(!store.ReadInteger("JedMere").has_value());
        QCOMPARE(store.ReadString("JedMere").value(), std::string("abc"));
        QVERIFY(!store.ReadDouble("CENA1").has_value());
        QVERIFY(!store.ReadInteger("Testera").has_value());
        QVERIFY(!store.ReadBool("Zvuk").has_value());
        QCOMPARE(store.ReadInteger("AreaStyle").value(), 3);

        // The settings fall back to their defaults for the damaged values only.
        const LoadedSettings loaded = LoadSettings(store, "/opt/trimora", "en_US");
        // JedMere 1, CENA1 0, Testera 40 and Zvuk true are the fallbacks, while AreaStyle keeps
        // the file's 3.
        QCOMPARE(loaded.settings.JedMere, 1);
        QCOMPARE(loaded.settings.CENA1, 0.0f);
        QCOMPARE(loaded.settings.Testera, uint16_t{40});
        QCOMPARE(loaded.settings.Zvuk, true);
        QCOMPARE(loaded.settings.AreaStyle, 3);
    }

    void defaultFileLivesInTheUserConfigFolder() {
        QSettingsStore store;
        const QString config =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QCOMPARE(config, configHome_.path());
        QCOMPARE(store.FileName(), config + "/VELMAR/Trimora.ini");
        // The locale sr_RS is expected to choose Srpski. The default file starts empty here, so
        // reading iLang and DefSheetWidth 28000 back through a second store shows that
        // LoadSettings wrote them.
        const LoadedSettings loaded = LoadSettings(store, "/opt/trimora", "sr_RS");
        QCOMPARE(loaded.language, std::string("Srpski"));
        QVERIFY(store.Sync());
        QSettingsStore again;
        QCOMPARE(again.ReadString("iLang").value(), std::string("Finished"));
        QCOMPARE(again.ReadInteger("DefSheetWidth").value(), 28000);
    }
};

QTEST_GUILESS_MAIN(TestQSettingsStore)
#include "test_qsettings_store.moc"
