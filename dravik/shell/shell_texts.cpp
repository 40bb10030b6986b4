/*
 * Defines message tables for the shell, one text per language in table order. Callers choose an
 * entry with PickText and a language number.
 */
#include "dravik/shell/shell_texts.h"

namespace orlamo::texts {

// Shown by OnChooseFolder when StoredDestination refuses the picked folder.
const MessageTable kFolderPathTooLong = {
    "",
    "The path of this folder is too long for the recovered files. Please choose a shorter one!",
    "Le chemin de ce dossier est trop long pour les fichiers récupérés. Choisissez-en un plus court!",
    "Der Pfad dieses Ordners ist für die geretteten Dateien zu lang. Bitte wählen Sie einen kürzeren!",
    "Il percorso di questa cartella è troppo lungo per i file recuperati. Sceglietene uno più corto!",
    "La ruta de esta carpeta es demasiado larga para los archivos recuperados. ¡Elija una más corta!",
    "Calea acestui dosar este prea lunga pentru fisierele recuperate. Alegeti unul mai scurt!",
};

}  // namespace orlamo::texts
