#include "dravik/shell/shell_texts.h"

namespace orlamo::texts {

const MessageTable kFolderPathTooLong = {
    "",
    "The path of this folder is too long for the recovered files. Please choose a shorter one!",
    "Le chemin de ce dossier est trop long pour les fichiers récupérés. Choisissez-en un plus court!",
    "Der Pfad dieses Ordners ist für die geretteten Dateien zu lang. Bitte wählen Sie einen kürzeren!",
    "Il percorso di questa cartella è troppo lungo per i file recuperati. Sceglietene uno più corto!",
    "La ruta de esta carpeta es demasiado larga para los archivos recuperados. ¡Elija una más corta!",
    "Calea acestui dosar este prea lunga pentru fisierele recuperate. Alegeti unul mai scurt!",
};

const MessageTable kDisksNeedRights = {
    "",
    "The disks of this computer cannot be opened without administrator rights. Start Dravik as "
    "administrator (root), or start it with disk image files.",
    "Les disques de cet ordinateur ne peuvent être ouverts sans les droits d'administrateur. Lancez "
    "Dravik en administrateur (root), ou lancez-le avec des images disque.",
    "Die Festplatten dieses Rechners lassen sich ohne Administratorrechte nicht öffnen. Starten Sie "
    "Dravik als Administrator (root) oder mit Abbilddateien von Festplatten.",
    "I dischi di questo computer non si possono aprire senza i diritti di amministratore. Avviate "
    "Dravik come amministratore (root), oppure con file immagine dei dischi.",
    "Los discos de este ordenador no se pueden abrir sin derechos de administrador. Inicie Dravik "
    "como administrador (root), o inícielo con archivos de imagen de disco.",
    "Discurile acestui calculator nu pot fi deschise fara drepturi de administrator. Porniti Dravik "
    "ca administrator (root) sau porniti-l cu fisiere imagine de disc.",
};

}  // namespace orlamo::texts
