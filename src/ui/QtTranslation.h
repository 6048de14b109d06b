#pragma once

class QCoreApplication;

namespace kestavel {

// Qt's own texts (the standard buttons of message boxes, the file and folder dialogs) in
// Simplified Chinese, as all of the program's own texts are, whatever the system's locale.
// False when Qt's Chinese translation is not installed; Qt's texts then stay English.
bool InstallQtChinese(QCoreApplication& application);

}  // namespace kestavel
