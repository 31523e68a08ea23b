// Desktop services the window calls: the help viewer and minimising the program.
#pragma once

#include <QString>

class QWidget;

namespace pomaret {

// Opens the help file `name` (any extension, looked for in the program's folder and in the
// installed help folder) with the desktop's viewer; silent when there is none.
void OpenHelp(const QString& name);

// Minimises every top-level window of the program.
void MinimizeApplication();

}  // namespace pomaret
