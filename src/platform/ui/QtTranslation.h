#pragma once
// Qt's own texts (standard buttons, file dialogs) in Chinese, like every other text of the program.

#include <string>

// Loads the Chinese translation of Qt's base texts from Qt's translations folder and installs it in the
// running application. Empty on success, otherwise why it could not be loaded; Qt then keeps its
// English texts.
std::string installQtChineseTexts();
