// The main window's side of the offcut store: taking offcuts from it into the project, and
// giving back what a closing project reserved and did not use.
#include "files/offcut_store.h"
#include "ui/input_page.h"
#include "ui/main_form.h"
#include "ui/take_offcuts_dialog.h"

namespace trimora {

void TMainForm::StoreMessage(int number, const std::string& text) {
    Message(MessageKind::Error, number, text, CentredMessagePosition());
}

void TMainForm::ReleaseStoreReservations() {
    const StoreOutcome released = session_.ReleaseReservations();
    if (!released.Ok())
        StoreMessage(released.messageText, StoreMessageText(released, [this](int n) {
                         return LanguageText(n).toStdString();
                     }));
}

void TMainForm::ReserveStoreRows() {
    const StoreOutcome reserved = session_.ReserveStoreRows();
    if (!reserved.Ok())
        StoreMessage(reserved.messageText, StoreMessageText(reserved, [this](int n) {
                         return LanguageText(n).toStdString();
                     }));
}

void TMainForm::TakeOffcuts1Click() {
    auto text = [this](int n) { return LanguageText(n).toStdString(); };
    const StoreOutcome read = session_.Store().Read();
    if (!read.Ok()) {
        StoreMessage(read.messageText, StoreMessageText(read, text));
        return;
    }
    TTakeOffcuts dialog(
        read.data, settings_.JedMere, [this](int n) { return LanguageText(n); }, this);
    const int result = takeOffcutsRunner ? takeOffcutsRunner(dialog) : dialog.exec();
    if (result != QDialog::Accepted) return;
    const std::vector<std::string> codes = dialog.ChosenCodes();
    if (codes.empty()) return;
    // Taken at once under the store's lock: another program may have taken one meanwhile.
    const StoreOutcome taken = session_.TakeFromStore(codes);
    if (!taken.Ok()) {
        StoreMessage(taken.messageText, StoreMessageText(taken, text));
        return;
    }
    // New stock rows: the last result no longer describes the table.
    SetPreviewPageVisible(false);
    pag1->RefreshTables();
}

}  // namespace trimora
