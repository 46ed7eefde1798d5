/*
 * Quits and flushes before it reads the store's figures, so the writes made while quitting count,
 * and replaces the code with 1 when a file-backed save is failing.
 */
#include "app/SaveOutcome.h"

#include <iostream>

#include "app/GameSession.h"
#include "platform/store/PrefsStore.h"

namespace bt {

int WithSaveOutcome(GameSession& session, int code) {
    session.Quit();
    PrefsStore& store = session.store();
    store.Flush();
    if (store.IsFileBacked() && store.GetFigures().failing) {
        std::cerr << "brisktide: this game's changes could not be saved to "
                  << store.FilePath().string() << '\n';
        return 1;
    }
    return code;
}

}  // namespace bt
