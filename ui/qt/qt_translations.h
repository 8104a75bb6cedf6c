#pragma once

// Qt's own texts (the folder picker's buttons, its questions) in the
// launcher's language: Qt's translation of itself, qtbase_<language>.qm from
// Qt's translations folder, where it is installed.
namespace qs::qt {

// Installs it in the running application, once; true when it was found.
// Asked for by what shows Qt's texts (its dialogs, its menus), right before
// it is made: a start that shows none of them never reads it.
bool UseQtTranslations();

}  // namespace qs::qt
