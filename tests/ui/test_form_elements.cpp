// Every element the language forms name is a control of the real window: an element that no
// control carries keeps its caption in every language without anyone noticing.
#include <QLabel>
#include <QTest>
#include <string>
#include <vector>

#include "config/language.h"
#include "ui/language_applier.h"
#include "ui/main_form.h"
#include "ui_test_support.h"

using namespace trimora;

namespace {

QString Joined(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& name : names) list << QString::fromStdString(name);
    return list.join(", ");
}

}  // namespace

class TestFormElements : public QObject {
    Q_OBJECT
private slots:
    void everyNamedElementIsAControl() {
        test::ScriptedMessageService messages;
        TMainForm form(QString(), test::EnglishStore());
        const QList<std::pair<QWidget*, int>> windows = test::FormWindows(form);
        // Every form with elements has its window.
        QCOMPARE(windows.size(), static_cast<qsizetype>(kLanguageForms.size()));
        for (const auto& [window, number] : windows) {
            QVERIFY(window != nullptr);
            const std::vector<std::string> missing = MissingElements(window, number);
            QVERIFY2(missing.empty(), qPrintable(QString("form %1 (%2) lacks: %3")
                                                     .arg(number)
                                                     .arg(window->objectName(), Joined(missing))));
        }
        QVERIFY(messages.Shown().isEmpty());
    }

    void aWindowWithoutTheControlsIsCaught() {
        // The new label style window, with only its name label built.
        QWidget window;
        auto* label = new QLabel(&window);
        label->setObjectName("lblNewLabelName");
        QCOMPARE(MissingElements(&window, kFormLabelNew),
                 (std::vector<std::string>{"btnOK", "btnCancel"}));
        auto* ok = new QLabel(&window);
        ok->setObjectName("btnOK");
        QCOMPARE(MissingElements(&window, kFormLabelNew), (std::vector<std::string>{"btnCancel"}));
    }
};

QTEST_MAIN(TestFormElements)
#include "test_form_elements.moc"
