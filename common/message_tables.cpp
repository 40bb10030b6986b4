#include "common/message_tables.h"

namespace orlamo::texts {

// Slot order: (empty), English, French, German, Italian, Spanish, Romanian.

const MessageTable kNothingSelected = {
    "",
    "Please select an item",
    "Veuillez choisir un article!",
    "Wählen Sie bitte ein Einzelteil vor!",
    "Selezioni prego un articolo!",
    "¡Seleccione un disco o una partición!",
    "Selectati un disk sau partitie!",
};

const MessageTable kStartQuestion = {
    "",
    "Start recovery?",
    "Commencez le récuperation??",
    "Beginnen Sie Wiederaufnahme?",
    "Inizi il recupero?",
    "¿Comience la recuperación?",
    "Porniti recuperarea?",
};

const MessageTable kWriteError = {
    "",
    "Error writing file. Quit any application that might use the file!",
    "Erreur pour le dossier .  Stoppez l'application qui pourrait employer le dossier!",
    "Störungsschreibensakte.  Beendigen Sie jede mögliche Anwendung, die die Datei benutzen konnte!",
    "Errore per la lima.  Rinunci l'applicazione che potrebbe usare la lima!",
    "Error para el archivo .  ¡Pare el uso que pudo utilizar el archivo!",
    "Eroare scriere fisier. Inchideti orice fisier care ar putea folosi fisierul!",
};

const MessageTable kDestinationFull = {
    "",
    "The destination is full. What was saved up to here is kept; free some space or choose a folder on another disk.",
    "La destination est pleine. Ce qui a été sauvé jusqu'ici est conservé ; libérez de la place ou choisissez un "
    "dossier sur un autre disque.",
    "Das Ziel ist voll. Was bis hierher gespeichert wurde, bleibt erhalten; schaffen Sie Platz oder wählen Sie einen "
    "Ordner auf einer anderen Festplatte.",
    "La destinazione è piena. Ciò che è stato salvato finora resta; liberate spazio o scegliete una cartella su un "
    "altro disco.",
    "El destino está lleno. Lo guardado hasta aquí se conserva; libere espacio o elija una carpeta en otro disco.",
    "Destinatia este plina. Ce s-a salvat pana aici ramane; eliberati spatiu sau alegeti un director pe alt disc.",
};

const MessageTable kDestinationBusy = {
    "",
    "Another recovery is writing into this folder. Wait until it ends or choose another folder.",
    "Une autre récupération écrit dans ce dossier. Attendez qu'elle se termine ou choisissez un autre dossier.",
    "Eine andere Wiederherstellung schreibt in diesen Ordner. Warten Sie, bis sie endet, oder wählen Sie einen "
    "anderen Ordner.",
    "Un altro recupero sta scrivendo in questa cartella. Attendete che finisca o scegliete un'altra cartella.",
    "Otra recuperación está escribiendo en esta carpeta. Espere a que termine o elija otra carpeta.",
    "O alta recuperare scrie in acest director. Asteptati sa se termine sau alegeti alt director.",
};

const MessageTable kSameDiskQuestion = {
    "",
    "The destination folder is on the disk being read: writing there can overwrite the deleted documents you want "
    "back. Write there anyway?",
    "Le dossier de destination est sur le disque en cours de lecture : y écrire peut effacer les documents supprimés "
    "que vous voulez retrouver. Écrire quand même ?",
    "Der Zielordner liegt auf der Festplatte, die gelesen wird: Schreiben dort kann die gelöschten Dokumente "
    "überschreiben, die Sie zurückhaben wollen. Trotzdem dort schreiben?",
    "La cartella di destinazione è sul disco che viene letto: scrivervi può sovrascrivere i documenti cancellati che "
    "volete recuperare. Scrivere comunque?",
    "La carpeta de destino está en el disco que se lee: escribir allí puede sobrescribir los documentos borrados que "
    "quiere recuperar. ¿Escribir de todos modos?",
    "Directorul destinatie este pe discul care se citeste: scrierea acolo poate suprascrie documentele sterse pe care "
    "vreti sa le recuperati. Scrieti totusi acolo?",
};

const MessageTable kSameDiskRefused = {
    "",
    "The destination folder is on the disk being read: writing there can overwrite the deleted documents you want "
    "back. Choose a folder on another disk.",
    "Le dossier de destination est sur le disque en cours de lecture : y écrire peut effacer les documents supprimés "
    "que vous voulez retrouver. Choisissez un dossier sur un autre disque.",
    "Der Zielordner liegt auf der Festplatte, die gelesen wird: Schreiben dort kann die gelöschten Dokumente "
    "überschreiben, die Sie zurückhaben wollen. Wählen Sie einen Ordner auf einer anderen Festplatte.",
    "La cartella di destinazione è sul disco che viene letto: scrivervi può sovrascrivere i documenti cancellati che "
    "volete recuperare. Scegliete una cartella su un altro disco.",
    "La carpeta de destino está en el disco que se lee: escribir allí puede sobrescribir los documentos borrados que "
    "quiere recuperar. Elija una carpeta en otro disco.",
    "Directorul destinatie este pe discul care se citeste: scrierea acolo poate suprascrie documentele sterse pe care "
    "vreti sa le recuperati. Alegeti un director pe alt disc.",
};

const MessageTable kDriveAccessDenied = {
    "",
    "%s cannot be opened: %s. Run the program as root (for example with sudo), or give it disk images.",
    "%s ne peut pas être ouvert : %s. Lancez le programme en tant que root (par exemple avec sudo), ou donnez-lui des "
    "images de disque.",
    "%s kann nicht geöffnet werden: %s. Starten Sie das Programm als root (zum Beispiel mit sudo) oder geben Sie ihm "
    "Abbilder von Festplatten.",
    "%s non può essere aperto: %s. Avviate il programma come root (per esempio con sudo), o dategli immagini di "
    "disco.",
    "%s no se puede abrir: %s. Ejecute el programa como root (por ejemplo con sudo), o dele imágenes de disco.",
    "%s nu poate fi deschis: %s. Porniti programul ca root (de exemplu cu sudo), sau dati-i imagini de disc.",
};

const MessageTable kIsADirectory = {
    "",
    "%s: is a directory",
    "%s: est un dossier",
    "%s: ist ein Ordner",
    "%s: è una cartella",
    "%s: es una carpeta",
    "%s: este un director",
};

const MessageTable kNotADiskOrImage = {
    "",
    "%s: is not a disk or disk image",
    "%s: n'est ni un disque ni une image de disque",
    "%s: ist weder eine Festplatte noch ein Abbild einer Festplatte",
    "%s: non è un disco né un'immagine di disco",
    "%s: no es un disco ni una imagen de disco",
    "%s: nu este un disc sau o imagine de disc",
};

const MessageTable kUnderOneSector = {
    "",
    "%s: holds less than one sector",
    "%s: contient moins d'un secteur",
    "%s: enthält weniger als einen Sektor",
    "%s: contiene meno di un settore",
    "%s: contiene menos de un sector",
    "%s: contine mai putin de un sector",
};

const MessageTable kCurrentSectorLine = {
    "",
    "Current sector %d",
    "Le secteur courant   %d",
    "Gegenwärtiger Sektor %d",
    "Il settore corrente  %d",
    "El sector actual   %d",
    "Procent %d",
};

const MessageTable kTextLine = {
    "",
    "txt recovered: %d KB",
    "txt récupérés: %d KB:",
    "txt gewannen zurück:%d KB ",
    "txt  recuperato: %d KB",
    "txt  recuperaron : %d KB",
    "txt s-a recuperat : %d KB",
};

const MessageTable kDocumentLine = {
    "",
    "word recovered: %d KB",
    "word récupérés : %d KB",
    "word gewannen zurück: %d KB",
    "word recuperato : %d KB",
    "word se recuperaron : %d KB",
    "word s-a recuperat: %d KB",
};

const MessageTable kTimeLine = {
    "",
    "Time elapsed: %2d:%2d:%2d",
    "Le temps s'est écoulé:  %2d:%2d:%2d",
    "Zeit lief ab: %2d:%2d:%2d",
    "Il tempo è trascorso:  %2d:%2d:%2d",
    "El tiempo transcurrió: %2d:%2d:%2d",
    "Timpul scurs: %2d:%2d:%2d",
};

const MessageTable kCompletedWithPath = {
    "",
    "Process completed. %d KB text and %d kb .doc saved in the path %s",
    "Le processus a accompli.  %d KBS de textes et %d KBS de doc sauvé dans le chemin %s",
    "Prozeß führte durch.  %d KBS Text und %d KBS doc gespeichert im Weg %s",
    "Il processo ha completato.  %d Kb di testo e %d Kb di doc conservato nel percorso %s",
    "Proceso terminado.  %d KB de texto y %d KB de doc ahorrado en la trayectoria %s",
    "Process terminat. %d KB text and %d kb .doc s-a recuperat in directorul %s",
};

const MessageTable kCompleted = {
    "",
    "Process completed. %d KB text and %d kb .doc saved ",
    "Le processus a accompli.  %d KBS de textes et %d KBS sauvé",
    "Prozeß führte durch.  %d KBS Text und %d KBS gespeichert",
    "Il processo ha completato.  %d Kb di testo e %d Kb conservato",
    "Proceso terminado.  %d KB de texto y %d KB ahorrado",
    "Process terminat. %d KB text and %d kb .doc recuperat",
};

const MessageTable kAbortedWithPath = {
    "",
    "Process aborted!. %d KB text and %d kb .doc saved in the path %s",
    "Le processus s'est interrompu.  %d KBS de textes et %d KBS de doc sauvé dans le chemin %s",
    "Prozeß unterbrochen.  %d KBS Text und %d KBS doc gespeichert im Weg %s",
    "Processo interrotto. %d Kb di testo e %d Kb di doc conservato nel percorso %s",
    "El proceso interrumpió.  %d KB de texto y %d KB de doc ahorrado en la trayectoria %s",
    "Process terminat. %d KB text and %d kb .doc s-a recuperat in directorul %s",
};

const MessageTable kAborted = {
    "",
    "Process aborted!. %d KB text and %d kb saved",
    "Le processus s'est interrompu.  %d KBS de textes et %d KBS doc sauvé",
    "Prozeß unterbrochen.  %d KBS Text und %d KBS doc gespeichert",
    "Processo interrotto. %d Kb di testo e %d Kb conservato",
    "El proceso interrumpió.  %d KB de texto y %d KB ahorrado",
    "Process terminat. %d KB text and %d kb recuperat",
};

const MessageTable kPercentLine = {
    "",
    "Percent:  %f%%",
    "Pour cent:  %f%%",
    "Prozent:  %f%%",
    "Per cento:  %f%%",
    "Por ciento:  %f%%",
    "Procent:  %f%%",
};

const MessageTable kRangeError = {
    "",
    "Recovery limits out of range!",
    "Erreur dans la gamme de balayage!",
    "Störung in der Scan-Strecke!",
    "Errore nella gamma di esplorazione!",
    "¡Error en gama de la exploración!",
    "Limitele de scanare sunt eronate!",
};

const MessageTable kCapacityLine = {
    "",
    "Capacity : %ld MB ",
    "Capacité : %ld MB ",
    "Kapazität : %ld MB ",
    "Capienza : %ld MB ",
    "Capacidad : %ld MB ",
    "Capacitate : %ld MB ",
};

const MessageTable kSectorsLine = {
    "",
    "Sectors %d",
    "Secteurs %d",
    "Sektoren %d",
    "Settori %d",
    "Sectores %d",
    "Sectoare %d",
};

const MessageTable kFirstSectorLine = {
    "",
    "Relative Sector %d",
    "Secteur relatif %d",
    "Relativer Sektor %d",
    "Settore relativo %d",
    "Sector relativo %d",
    "Sector relativ %d",
};

const MessageTable kDamagedPartition = {
    "",
    "Partition information damaged!!!.Restart and select safe mode!",
    "La partition est corrompu!!!Relancement et safemode choisi!",
    "Partition wird verdorben.!!!Wiederanlauf und auserwähltes safemode!",
    "Partition è corrotto.!!!Riavviamento e safemode prescelto.!",
    "Partition se corrompe.!!!Recomenzar y safemode selecto!",
    "Partition este corupta!!!Restartati si selectati safe mode!",
};

const MessageTable kStartTip = {
    "",
    "Start Process!",
    "Commencez le processus!",
    "Beginnen Sie Prozeß!",
    "Inizi il processo!",
    "Comience el proceso1",
    "Incepe procesul!",
};

const MessageTable kStopTip = {
    "",
    "Stop!",
    "Arrêt!",
    "Anschlag!",
    "Arresto!",
    "Parada!",
    "Stop!",
};

const MessageTable kLanguageTip = {
    "",
    "Set language!",
    "Placez la langue!",
    "Stellen Sie Sprache!",
    "Regoli la lingua!",
    "Fije la lengua!",
    "Setati limba!",
};

const MessageTable kHelpTip = {
    "",
    "Help!",
    "Aide!",
    "Hilfe!",
    "Aiuto!",
    "Ayuda!",
    "Ajutor!",
};

const MessageTable kRestartNeeded = {
    "",
    "You must restart program the measure to take effect!",
    "Vous devez remettre en marche le programme  d'entrer en vigueur!",
    "Sie müssen Programm wiederbeginnen das Maß, wirksam zuSEIN!",
    "Dovete ricominciare il programma la misura entrare in vigore!",
    "¡Usted debe recomenzar programa la medida de tomar efecto!",
    "Trebuie sa restartati programul pentru a se seta limba!",
};

const MessageTable kMissingFile = {
    "",
    "Missing file. Please reinstall!",
    "Ne peut pas trouver file.Svp réinstaller!",
    "Fehlende file.Bitte installieren wieder!",
    "Non può trovare file.Prego reinstallare!",
    "¡No puede encontrar file.¡Por favor para reinstalar!",
    "Fisier lipsa. Va rugam reinstalati!",
};

const MessageTable kDestinationPrompt = {
    "",
    "Select destination folder.",
    "Choisissez la chemise de destination",
    "Wählen Sie Bestimmungsortheft.",
    "Selezioni il folder destinazione.",
    "Seleccione la carpeta de la destinación.",
    "Selectati dosarul destinatie.",
};

const MessageTable kSafeModeText = {
    "",
    "Safe mode.You should choose this if the partion are damaged.",
    "Safe mode.Vous devriez choisir ceci si le partion sont endommagés.",
    "Safe mode.Sie sollten dieses wählen, wenn das partion beschädigt werden.",
    "Safe mode.Dovreste scegliere questo se il partion è danneggiato.",
    "Safe mode.Usted debe elegir esto si se daña el partion.",
    "Safe mode.Alegti optiunea aceasta daca partitiile sunt defecte.",
};

const MessageTable kNormalModeText = {
    "",
    "Normal mode.You should choose normal mode if your partions are ok.",
    "Normal mode.Vous devriez choisir ceci si vos partions sont ok.",
    "Normal mode.Sie sollten dieses wählen, wenn Ihre partions okay sind.",
    "Normal mode.Dovreste scegliere questo se i vostri partions sono giusti.",
    "Normal mode.Usted debe elegir esto si sus partions son aceptables.",
    "Normal mode.Alegeti optiunea aceasta daca partitiile dvs sunt ok.",
};

const MessageTable kFirstSectorLabel = {
    "",
    "Relative Sector ",
    "Secteur relatif",
    "Relativer Sektor ",
    "Settore relativo ",
    "Sector relativo ",
    "Sector relativ ",
};

const MessageTable kSectorCountLabel = {
    "",
    "Sectors ",
    "Secteurs ",
    "Sektoren ",
    "Settori ",
    "Sectores ",
    "Sectoare ",
};

const MessageTable kNoDestination = {
    "",
    "Plese select a destination folder!",
    "Plese choisissent une chemise de destination!",
    "Plese wählen ein Bestimmungsortheft vor!",
    "Prego seleziona un  destinazione folder!",
    "¡Plese selecciona una folder de la destinación!",
    "Plese select a destination folder",
};

const MessageTable kStopQuestion = {
    "",
    "Are you sure you want to quit?",
    "Êtes-vous sûr vous voulez-vous stopper?",
    "Sind Sie Sie möchten beendigen sicher?",
    "Siete sicuri voi desiderate rinunciare??",
    "¿Es usted seguro usted desea parar?",
    "Sunteti sigur ca vreti sa opriti?",
};

const MessageTable kFolderPickerTitle = {
    "",
    "Set directory",
    "Set directory",
    "Set directory",
    "Set directory",
    "Set directory",
    "Set directory",
};

const MessageTable kThoroughRunsLine = {
    "",
    "Text runs saved: %d",
    "Passages de texte enregistrés : %d",
    "Gespeicherte Textabschnitte: %d",
    "Brani di testo salvati: %d",
    "Fragmentos de texto guardados: %d",
    "Fragmente de text salvate: %d",
};

// Runs, kilobytes, the destination folder.
const MessageTable kThoroughCompleted = {
    "",
    "Thorough pass completed. %d text runs, %d KB, saved in %s (list with places on the disk: index.tsv)",
    "Analyse approfondie terminée. %d passages de texte, %d Ko, enregistrés dans %s (liste avec les "
    "emplacements sur le disque : index.tsv)",
    "Gründliche Suche abgeschlossen. %d Textabschnitte, %d KB, gespeichert in %s (Liste mit den Stellen auf "
    "der Platte: index.tsv)",
    "Analisi approfondita completata. %d brani di testo, %d KB, salvati in %s (elenco con le posizioni sul "
    "disco: index.tsv)",
    "Análisis a fondo terminado. %d fragmentos de texto, %d KB, guardados en %s (lista con las posiciones en "
    "el disco: index.tsv)",
    "Analiza amănunțită s-a terminat. %d fragmente de text, %d KB, salvate în %s (lista cu pozițiile pe disc: "
    "index.tsv)",
};

const MessageTable kThoroughAborted = {
    "",
    "Thorough pass stopped. %d text runs, %d KB, saved in %s (list with places on the disk: index.tsv)",
    "Analyse approfondie interrompue. %d passages de texte, %d Ko, enregistrés dans %s (liste avec les "
    "emplacements sur le disque : index.tsv)",
    "Gründliche Suche abgebrochen. %d Textabschnitte, %d KB, gespeichert in %s (Liste mit den Stellen auf "
    "der Platte: index.tsv)",
    "Analisi approfondita interrotta. %d brani di testo, %d KB, salvati in %s (elenco con le posizioni sul "
    "disco: index.tsv)",
    "Análisis a fondo interrumpido. %d fragmentos de texto, %d KB, guardados en %s (lista con las posiciones "
    "en el disco: index.tsv)",
    "Analiza amănunțită a fost oprită. %d fragmente de text, %d KB, salvate în %s (lista cu pozițiile pe "
    "disc: index.tsv)",
};

// The file and the system's reason.
const MessageTable kThoroughWriteError = {
    "",
    "Cannot write %s: %s. The pass has stopped; what was saved so far stays.",
    "Impossible d'écrire %s : %s. L'analyse s'est arrêtée ; ce qui a été enregistré reste.",
    "%s kann nicht geschrieben werden: %s. Die Suche wurde beendet; das bisher Gespeicherte bleibt erhalten.",
    "Impossibile scrivere %s: %s. L'analisi si è fermata; quanto salvato finora resta.",
    "No se puede escribir %s: %s. El análisis se ha detenido; lo guardado hasta ahora se conserva.",
    "Nu se poate scrie %s: %s. Analiza s-a oprit; ce s-a salvat până acum rămâne.",
};

const MessageTable kThoroughForeignIndex = {
    "",
    "%s is not the index of a thorough pass. It is left as it is; choose another folder.",
    "%s n'est pas l'index d'une analyse approfondie. Il reste tel quel ; choisissez un autre dossier.",
    "%s ist nicht der Index einer gründlichen Suche. Die Datei bleibt, wie sie ist; wählen Sie einen anderen "
    "Ordner.",
    "%s non è l'indice di un'analisi approfondita. Resta com'è; scegliete un'altra cartella.",
    "%s no es el índice de un análisis a fondo. Se deja como está; elija otra carpeta.",
    "%s nu este indexul unei analize amănunțite. Rămâne cum este; alegeți alt director.",
};

const MessageTable kThoroughModeText = {
    "",
    "Thorough mode. The whole disk, every line of text, each piece in its own file.",
    "Mode approfondi. Tout le disque, chaque ligne de texte, chaque passage dans son fichier.",
    "Gründlicher Modus. Die ganze Platte, jede Textzeile, jeder Abschnitt in eigener Datei.",
    "Modalità approfondita. Tutto il disco, ogni riga di testo, ogni brano nel suo file.",
    "Modo a fondo. Todo el disco, cada línea de texto, cada fragmento en su propio archivo.",
    "Mod amănunțit. Tot discul, fiecare rând de text, fiecare fragment în fișierul lui.",
};

// The drive page in thorough mode: what the pass will read.
const MessageTable kThoroughWholeDisk = {
    "",
    "Thorough: whole disk",
    "Approfondi : disque entier",
    "Gründlich: ganze Platte",
    "Approfondita: disco intero",
    "A fondo: todo el disco",
    "Amănunțit: tot discul",
};

}  // namespace orlamo::texts
