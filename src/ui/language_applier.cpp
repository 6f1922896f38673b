/*
 * Sets the texts of a window's controls from a language table or from each form's built-in
 * captions. Each form element is looked up by object name, first as the window itself and then
 * down its tree, skipping owned dialogs. The element's property then picks a setter, which tries
 * the Qt types it knows in a fixed order. LoadLanguage loads the file, decides whether to tell the
 * user about a problem, and applies either the table or the built-in captions. Absent elements and
 * out-of-range indexes are skipped rather than reported, except through MissingElements.
 */
#include "ui/language_applier.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include "ui/message_service.h"

namespace trimora {

namespace {

// Like findChild (direct children first, then each child's tree in order), but a dialog the
// window owns is not searched: it takes its own form's texts, and several of its controls share
// names with the window's own (StringGrid1, Deleterow1, Label10, ...).
QObject* FindDescendant(const QObject* parent, const QString& objectName) {
    // All direct children are checked before descending, so a name on this level wins over the
    // same name deeper down.
    const QObjectList& children = parent->children();
    for (QObject* child : children)
        if (child->objectName() == objectName) return child;
    for (QObject* child : children) {
        // A dialog child can still be matched by its own name in the first loop, but nothing
        // inside it is searched.
        if (qobject_cast<QDialog*>(child) != nullptr) continue;
        if (QObject* found = FindDescendant(child, objectName)) return found;
    }
    return nullptr;
}

QObject* FindElement(QWidget* window, std::string_view name) {
    const QString objectName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    // An element whose name is the window's own name is the window itself.
    if (window->objectName() == objectName) return window;
    return FindDescendant(window, objectName);
}

QTabWidget* TabWidgetOfPage(QWidget* page) {
    // A tab page's parent is the tab widget's internal page stack, so the tab widget is two levels
    // up; indexOf excludes widgets that merely sit inside it.
    QWidget* stack = page->parentWidget();
    if (stack == nullptr) return nullptr;
    auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
    if (tabs == nullptr || tabs->indexOf(page) < 0) return nullptr;
    return tabs;
}

void SetCaption(QObject* object, const QString& text) {
    // Actions are not widgets, so they are tried first. A tab page takes the tab text before its
    // own type is looked at, so a QLabel used as a page gets no label text.
    if (auto* action = qobject_cast<QAction*>(object)) {
        action->setText(text);
        return;
    }
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        if (QTabWidget* tabs = TabWidgetOfPage(widget)) {
            tabs->setTabText(tabs->indexOf(widget), text);
            widget->setWindowTitle(text);
            return;
        }
    }
    if (auto* menu = qobject_cast<QMenu*>(object)) {
        menu->setTitle(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
        group->setTitle(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(object)) {
        label->setText(text);
    } else if (object->metaObject()->indexOfProperty("text") >= 0) {
        object->setProperty("text", text);
    } else if (object->metaObject()->indexOfProperty("title") >= 0) {
        object->setProperty("title", text);
    }
}

void SetHint(QObject* object, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(object))
        action->setToolTip(text);
    else if (auto* widget = qobject_cast<QWidget*>(object))
        widget->setToolTip(text);
}

void SetHeaderCell(QObject* object, int column, const QString& text) {
    if (auto* table = qobject_cast<QTableWidget*>(object)) {
        // Columns beyond the table are ignored. A column without a header item gets a new one,
        // which the table takes over.
        if (column >= table->columnCount()) return;
        QTableWidgetItem* item = table->horizontalHeaderItem(column);
        if (item == nullptr) {
            table->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
        } else {
            item->setText(text);
        }
        return;
    }
    // Any other item view writes through its model; a view without a model, or a column past the
    // model's count, is skipped.
    if (auto* view = qobject_cast<QAbstractItemView*>(object)) {
        QAbstractItemModel* model = view->model();
        if (model == nullptr || column >= model->columnCount()) return;
        model->setHeaderData(column, Qt::Horizontal, text, Qt::DisplayRole);
    }
}

void SetItemText(QObject* object, int index, const QString& text) {
    if (auto* combo = qobject_cast<QComboBox*>(object)) {
        while (combo->count() <= index) combo->addItem(QString());
        combo->setItemText(index, text);
    } else if (auto* list = qobject_cast<QListWidget*>(object)) {
        while (list->count() <= index) list->addItem(QString());
        list->item(index)->setText(text);
    } else if (auto* buttons = qobject_cast<QButtonGroup*>(object)) {
        // A button group is tried by button id first; when no button has that id, by position in
        // the group's button list.
        QAbstractButton* button = buttons->button(index);
        if (button == nullptr && index < buttons->buttons().size())
            button = buttons->buttons().at(index);
        if (button != nullptr) button->setText(text);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(object)) {
        QAbstractItemModel* model = view->model();
        if (model != nullptr && index < model->rowCount())
            model->setData(model->index(index, 0), text, Qt::DisplayRole);
    } else if (auto* widget = qobject_cast<QWidget*>(object)) {
        // A plain container is treated as a radio group: findChildren searches its whole subtree,
        // and the index counts the radio buttons found there.
        const QList<QRadioButton*> radios = widget->findChildren<QRadioButton*>();
        if (index < radios.size()) radios.at(index)->setText(text);
    }
}

void SetElement(QWidget* window, const FormElement& element, const QString& text) {
    // The window-level properties need no lookup, so they are handled before searching by name;
    // the second switch lists them again only to cover every value.
    switch (element.property) {
        case ElementProperty::WindowTitle:
            window->setWindowTitle(text);
            return;
        case ElementProperty::PrinterFontName:
            window->setProperty("printerFontName", text);
            return;
        default:
            break;
    }
    QObject* object = FindElement(window, element.objectName);
    // An element the window does not build is skipped silently.
    if (object == nullptr) return;
    switch (element.property) {
        case ElementProperty::Caption:
            SetCaption(object, text);
            break;
        case ElementProperty::Hint:
            SetHint(object, text);
            break;
        case ElementProperty::DialogTitle:
            // A dialog title becomes the window title of a widget; a plain object only carries it
            // as a dynamic property.
            if (auto* widget = qobject_cast<QWidget*>(object))
                widget->setWindowTitle(text);
            else
                object->setProperty("dialogTitle", text);
            break;
        case ElementProperty::HeaderCell:
            SetHeaderCell(object, element.index, text);
            break;
        case ElementProperty::ItemText:
            SetItemText(object, element.index, text);
            break;
        case ElementProperty::FontName:
            // Only the family changes; the size and style of the widget's current font are kept.
            if (auto* widget = qobject_cast<QWidget*>(object)) {
                QFont font = widget->font();
                font.setFamily(text);
                widget->setFont(font);
            }
            break;
        case ElementProperty::WindowTitle:
        case ElementProperty::PrinterFontName:
            break;
    }
}

}  // namespace

void ApplyLanguage(QWidget* window, int formNumber, const LanguageTable& table) {
    // A null window is ignored. Otherwise every element of the form is set, so an empty table text
    // also empties its control.
    if (window == nullptr) return;
    for (const FormElement& element : FormElements(formNumber))
        SetElement(window, element, QString::fromStdString(ElementText(element, table)));
}

void ApplyBuiltInDefaults(QWidget* window, int formNumber) {
    if (window == nullptr) return;
    for (const FormElement& element : FormElements(formNumber)) {
        // Elements without a built-in text keep whatever the widget shows; the suffix is appended
        // to the default text.
        if (element.defaultText.empty()) continue;
        SetElement(window, element,
                   QString::fromUtf8(element.defaultText.data(),
                                     static_cast<qsizetype>(element.defaultText.size())) +
                       QString::fromUtf8(element.suffix.data(),
                                         static_cast<qsizetype>(element.suffix.size())));
    }
}

std::vector<std::string> MissingElements(QWidget* window, int formNumber) {
    std::vector<std::string> missing;
    for (const FormElement& element : FormElements(formNumber)) {
        if (element.objectName.empty()) continue;  // the window itself
        if (FindElement(window, element.objectName) == nullptr)
            missing.emplace_back(element.objectName);
    }
    return missing;
}

QString BuiltInCaption(int formNumber, std::string_view objectName) {
    // The first Caption element with this name wins; other properties of the same element are not
    // considered.
    for (const FormElement& element : FormElements(formNumber)) {
        if (element.objectName != objectName || element.property != ElementProperty::Caption)
            continue;
        return QString::fromUtf8(element.defaultText.data(),
                                 static_cast<qsizetype>(element.defaultText.size())) +
               QString::fromUtf8(element.suffix.data(),
                                 static_cast<qsizetype>(element.suffix.size()));
    }
    return {};
}

LanguageLoadStatus LoadLanguage(QWidget* window, int formNumber,
                                const std::filesystem::path& programFolder, const std::string& name,
                                LanguageTable& table, LanguageProblemReport report) {
    const LanguageLoadResult result = LoadLanguageFile(programFolder, name, table);
    // Never reports nothing, Always reports for any form, and MainFormOnly reports only for the
    // main form.
    const bool tell = report == LanguageProblemReport::Always ||
                      (report == LanguageProblemReport::MainFormOnly && formNumber == kFormMain);
    switch (result.status) {
        case LanguageLoadStatus::Ok:
            ApplyLanguage(window, formNumber, table);
            break;
        case LanguageLoadStatus::SyntaxError:
            if (tell) {
                MessageRequest request;
                request.kind = MessageKind::Error;
                request.text = QString::fromStdString(LanguageFileErrorMessage(result));
                request.parent = window;
                Messages().Show(request);
            }
            // The loader gave the table the built-in English texts wherever the file could not
            // give its own, so the window shows readable words throughout.
            ApplyLanguage(window, formNumber, table);
            break;
        case LanguageLoadStatus::MissingFile: {
            if (tell) {
                MessageRequest request;
                request.kind = MessageKind::Warning;
                request.text = QStringLiteral(
                                   "The language file \"%1\" was not found. The program shows its "
                                   "built-in captions until a language is chosen in the settings.")
                                   .arg(QString::fromStdString(result.path.string()));
                request.parent = window;
                Messages().Show(request);
            }
            // Composed captions and the other windows read the table, so give it the same
            // built-in captions where it has nothing yet.
            const LanguageTable defaults = BuiltInDefaultsTable(formNumber);
            // Only empty entries are filled, so texts the table already holds keep priority over
            // the defaults.
            for (int n = 0; n < kLanguageTextCount; ++n) {
                if (table.LanguageText(n).empty() && !defaults.LanguageText(n).empty())
                    table.SetText(n, defaults.LanguageText(n));
            }
            // The window takes the defaults directly rather than from the table, so elements
            // without a built-in text keep their current captions.
            ApplyBuiltInDefaults(window, formNumber);
            break;
        }
    }
    // The status comes back whether or not the user was told.
    return result.status;
}

}  // namespace trimora
