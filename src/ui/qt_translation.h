// Qt's own texts (the file dialogs, the edit fields' menu, the message boxes' buttons) in the
// user's language as Debian's translations hold them, else in Japanese, as the window is.
#pragma once

class QCoreApplication;

namespace pomaret {

// Installs the translation in `app`, which keeps it; false when none is installed on the system.
bool InstallQtTranslation(QCoreApplication& app);

}  // namespace pomaret
