// One language at a time: after a switch of language, every caption of every window and
// dialog comes from the new language's file, and switching back brings the first language
// back everywhere.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>

#include "config/language.h"
#include "core/length_units.h"
#include "ui/language_applier.h"
#include "ui/main_form.h"
#include "ui_test_support.h"

using namespace trimora;

namespace {

struct Caption {
    QString where;
    QString text;
};

// The window an object belongs to: its nearest dialog, or the main window.
const QObject* OwnerWindow(const QObject* object) {
    for (const QObject* o = object->parent(); o != nullptr; o = o->parent())
        if (qobject_cast<const QDialog*>(o) != nullptr || qobject_cast<const QMainWindow*>(o))
            return o;
    return nullptr;
}

// Shown when nothing between it and the window is hidden; the pages of a stack (tab pages) all
// count, as a click on their tab shows them.
bool Shown(const QWidget* widget, const QWidget* window) {
    for (const QWidget* w = widget; w != nullptr && w != window; w = w->parentWidget()) {
        if (!w->isHidden()) continue;
        if (qobject_cast<const QStackedWidget*>(w->parentWidget()) != nullptr) continue;
        return false;
    }
    return true;
}

QString Name(const QObject* object) {
    return QString("%1 %2").arg(object->metaObject()->className(), object->objectName());
}

QString PlainText(const QLabel* label) {
    if (label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()))
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

void AddActions(const QWidget* holder, const QString& where, QList<Caption>& captions) {
    for (const QAction* action : holder->actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        // The recent projects name files.
        if (action->objectName().startsWith("recent")) continue;
        if (action->menu() != nullptr) {
            captions.append({where + " menu " + action->menu()->objectName(), action->text()});
            AddActions(action->menu(), where, captions);
        } else {
            captions.append({where + " action " + action->objectName(), action->text()});
        }
    }
}

// Every caption a user can see in the window: labels, buttons, group boxes, tabs, menus,
// column headers, the listed items of choice boxes, and the window's title.
QList<Caption> WindowCaptions(QWidget* window, int form) {
    QList<Caption> captions;
    const QString title = window->objectName();
    captions.append({title + " title", window->windowTitle()});
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (OwnerWindow(widget) != window || widget->isWindow()) continue;
        if (!Shown(widget, window)) continue;
        const QString where = title + " " + Name(widget);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            captions.append({where, PlainText(label)});
        } else if (auto* tool = qobject_cast<QToolButton*>(widget)) {
            if (tool->toolButtonStyle() != Qt::ToolButtonIconOnly)
                captions.append({where, tool->text()});
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            captions.append({where, button->text()});
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            captions.append({where, group->title()});
        } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i)) captions.append({where + " tab", tabs->tabText(i)});
        } else if (auto* menuBar = qobject_cast<QMenuBar*>(widget)) {
            AddActions(menuBar, where, captions);
        } else if (auto* view = qobject_cast<QTableView*>(widget)) {
            if (view->model() == nullptr || view->horizontalHeader()->isHidden()) continue;
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                if (view->isColumnHidden(c)) continue;
                captions.append({where + " header " + QString::number(c),
                                 view->model()->headerData(c, Qt::Horizontal).toString()});
            }
        }
    }
    // Choice boxes whose items are captions (others list data: files, band types, layers).
    for (const FormElement& element : FormElements(form)) {
        if (element.property != ElementProperty::ItemText) continue;
        auto* combo = window->findChild<QComboBox*>(QString::fromUtf8(element.objectName.data()));
        if (combo != nullptr && OwnerWindow(combo) == window)
            captions.append(
                {title + " item of " + combo->objectName(), combo->itemText(element.index)});
    }
    // Context menus of the window.
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        if (OwnerWindow(menu) != window || menu->parentWidget() == nullptr) continue;
        if (qobject_cast<QMenuBar*>(menu->parentWidget()) != nullptr) continue;
        if (qobject_cast<QMenu*>(menu->parentWidget()) != nullptr) continue;
        AddActions(menu, title + " " + Name(menu), captions);
    }
    return captions;
}

QString WithoutMnemonics(QString text) {
    text.replace("&&", QChar(0x1));
    text.remove('&');
    text.replace(QChar(0x1), '&');
    return text.trimmed();
}

bool HasLetter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// The texts of one language file, as a caption may be composed of them.
class LanguageFile {
public:
    explicit LanguageFile(const char* name) {
        LanguageTable table;
        const auto folder = std::filesystem::path(qgetenv("TRIMORA_HOME").toStdString());
        loaded_ = LoadLanguageFile(folder, name, table).status == LanguageLoadStatus::Ok;
        for (int n = 0; n < kLanguageTextCount; ++n) {
            const QString text = WithoutMnemonics(LanguageQText(table, n));
            if (text.isEmpty()) continue;
            whole_.append(text);
            if (text.size() >= 3) pieces_.append(text);
            // Short texts ("po", "x") count only as words of their own.
            if (text.size() == 2) symbols_.append(text);
        }
        // A caption is taken apart from its longest texts down.
        std::sort(pieces_.begin(), pieces_.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        // Unit symbols, the "x" between sizes and the program's name belong to no language.
        for (int unit = 0; unit <= 5; ++unit) {
            symbols_ << QString::fromStdString(LengthUnitSuffix(unit, true))
                     << QString::fromStdString(LengthUnitSuffix(unit, false))
                     << QString::fromStdString(AreaUnitSuffix(unit));
        }
        symbols_ << "ft"
                 << "in"
                 << "x"
                 << "Trimora";
        symbols_.removeAll(QString());
        std::sort(symbols_.begin(), symbols_.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
    }
    bool Loaded() const { return loaded_; }

    // Whether the caption is a text of the file, or texts of the file put together with
    // numbers, signs, unit symbols and the given data (file names, the program's name).
    bool Composes(const QString& caption, const QStringList& data = {}) const {
        QString rest = WithoutMnemonics(caption);
        if (!HasLetter(rest) || whole_.contains(rest)) return true;
        for (const QString& item : data) rest.replace(item, " ");
        for (const QString& piece : pieces_) rest.replace(piece, " ");
        for (const QString& symbol : symbols_)
            rest.replace(QRegularExpression("(?<!\\p{L})" + QRegularExpression::escape(symbol) +
                                            "(?!\\p{L})"),
                         " ");
        return !HasLetter(rest);
    }

private:
    bool loaded_ = false;
    QStringList whole_;
    QStringList pieces_;
    QStringList symbols_;
};

// The windows of the program: the main window and every dialog it holds (file dialogs are the
// desktop's own).
QList<std::pair<QWidget*, int>> Windows(TMainForm& form) {
    QList<std::pair<QWidget*, int>> windows = test::FormWindows(form);
    // Dialogs without a language form of their own (the progress window) take their texts
    // each time they open: they count while they are shown.
    for (QDialog* dialog : form.findChildren<QDialog*>()) {
        if (qobject_cast<QFileDialog*>(dialog) != nullptr || !dialog->isVisible()) continue;
        const bool listed = std::any_of(windows.begin(), windows.end(),
                                        [&](const auto& w) { return w.first == dialog; });
        if (!listed) windows.append({dialog, 0});
    }
    return windows;
}

QStringList Foreign(TMainForm& form, const LanguageFile& file) {
    // What windows show besides language: the project's file, the program folder, the name
    // and version of the program.
    const QString project = QString::fromStdString(form.project().fileName);
    const QString home = QDir::toNativeSeparators(QString::fromLocal8Bit(qgetenv("TRIMORA_HOME")));
    QStringList data{project, QFileInfo(project).fileName(), QFileInfo(project).completeBaseName(),
                     home, home + QDir::separator() + "Projects"};
    if (auto* product = form.findChild<QLabel*>("ProductName")) data << product->text();
    data.removeAll(QString());
    std::sort(data.begin(), data.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QStringList foreign;
    for (const auto& [window, number] : Windows(form))
        for (const Caption& caption : WindowCaptions(window, number))
            if (!file.Composes(caption.text, data))
                foreign << QString("%1: \"%2\"").arg(caption.where, caption.text);
    return foreign;
}

}  // namespace

class TestLanguageSwitch : public QObject {
    Q_OBJECT
private slots:
    void everyCaptionFollowsTheLanguageBothWays() {
        const LanguageFile english("English");
        const LanguageFile serbian("Srpski");
        QVERIFY(english.Loaded() && serbian.Loaded());
        test::ScriptedMessageService messages;
        // A job laid out, so the result pages and the statistics show.
        const QString kitchen =
            QString::fromLocal8Bit(qgetenv("TRIMORA_HOME")) + "/Projects/kitchen.trp";
        TMainForm form(kitchen, test::EnglishStore());
        form.resize(1100, 800);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.findChild<QPushButton*>("Button4")->click();
        QVERIFY(test::TabVisible(form, "pag3"));
        // The main window and its eleven dialogs.
        QCOMPARE(Windows(form).size(), 12);

        const QStringList start = Foreign(form, english);
        QVERIFY2(start.isEmpty(), qPrintable("in English:\n" + start.join('\n')));
        form.ChangeLanguage("Srpski");
        const QStringList serbianForeign = Foreign(form, serbian);
        QVERIFY2(serbianForeign.isEmpty(),
                 qPrintable("after English -> Srpski:\n" + serbianForeign.join('\n')));
        form.ChangeLanguage("English");
        const QStringList back = Foreign(form, english);
        QVERIFY2(back.isEmpty(), qPrintable("after Srpski -> English:\n" + back.join('\n')));
        QVERIFY(messages.Shown().isEmpty());
    }

    void theCheckTellsTheLanguagesApart() {
        // Without this the test above could pass on any text.
        const LanguageFile english("English");
        const LanguageFile serbian("Srpski");
        struct Case {
            const char* caption;
            bool english;
            bool serbian;
        };
        const Case cases[] = {
            {"&Settings", true, false},
            {"Podešavanja", false, true},
            {"SHEETS (12)", true, false},
            {"ELEMENTI (42)", false, true},
            {"Total: 0.00", true, false},
            {"Ukupno: 0.00", false, true},
            {"Sheet: 250cm x 125cm (x1)", true, false},
            {"12.50 m²", true, true},
            {"Show the cuts", true, false},
            {"CENE U ODNOSU NA:", false, false},
        };
        for (const Case& c : cases) {
            QVERIFY2(english.Composes(c.caption) == c.english, c.caption);
            QVERIFY2(serbian.Composes(c.caption) == c.serbian, c.caption);
        }
    }
};

QTEST_MAIN(TestLanguageSwitch)
#include "test_language_switch.moc"
