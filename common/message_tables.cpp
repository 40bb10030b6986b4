/*
 * Holds the program's user-facing texts in several languages, as constant MessageTable objects
 * with one object per message. Each object lists one string per language slot, in the order the
 * slot comment names, and slot zero is left empty. Most entries are printf-style format strings.
 * Their %d, %ld, %f and %s specifiers need arguments of matching type, in the same order in every
 * language, because no positional specifiers are used to reorder them. Long entries are split into
 * adjacent string literals, which the compiler joins into a single string. The tables hold no
 * mutable state and need no set-up or call order.
 */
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

// A plain yes/no question with no format specifiers. A literal percent sign added to any
// translation would have to be written as %% if the text is passed as a format string.
const MessageTable kStartQuestion = {
    "",
    "Start recovery?",
    "Commencez le récuperation??",
    "Beginnen Sie Wiederaufnahme?",
    "Inizi il recupero?",
    "¿Comience la recuperación?",
    "Porniti recuperarea?",
};

// Takes no arguments. The English and Romanian entries name the likely cause, an application
// holding the file open, so the user is told to close it.
const MessageTable kWriteError = {
    "",
    "Error writing file. Quit any application that might use the file!",
    "Erreur pour le dossier .  Stoppez l'application qui pourrait employer le dossier!",
    "Störungsschreibensakte.  Beendigen Sie jede mögliche Anwendung, die die Datei benutzen konnte!",
    "Errore per la lima.  Rinunci l'applicazione che potrebbe usare la lima!",
    "Error para el archivo .  ¡Pare el uso que pudo utilizar el archivo!",
    "Eroare scriere fisier. Inchideti orice fisier care ar putea folosi fisierul!",
};

// The French, German and Italian entries are each split over two literals, which join into one
// string. Unlike the hard write error, this text tells the user that the data saved so far is
// kept.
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

// Takes no arguments. The text tells the user that another run is already writing into the chosen
// folder.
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

// Shares its first sentence with kSameDiskRefused but ends in a yes/no question, so it fits a
// prompt where the user may still accept writing onto the disk being read.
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

// Has the same opening as kSameDiskQuestion, but ends by telling the user to pick another disk, so
// nothing here offers to go ahead.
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

// Takes two %s arguments in this order: the name that failed to open, then the reason text shown
// after the colon. For example, the arguments /dev/sdb and Permission denied give "/dev/sdb cannot
// be opened: Permission denied. Run the program as root ...".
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

// Takes one %s, the path given. For example, /home/x gives "/home/x: is a directory".
const MessageTable kIsADirectory = {
    "",
    "%s: is a directory",
    "%s: est un dossier",
    "%s: ist ein Ordner",
    "%s: è una cartella",
    "%s: es una carpeta",
    "%s: este un director",
};

// Takes one %s, the path that turned out to be neither a disk nor a disk image file.
const MessageTable kNotADiskOrImage = {
    "",
    "%s: is not a disk or disk image",
    "%s: n'est ni un disque ni une image de disque",
    "%s: ist weder eine Festplatte noch ein Abbild einer Festplatte",
    "%s: non è un disco né un'immagine di disco",
    "%s: no es un disco ni una imagen de disco",
    "%s: nu este un disc sau o imagine de disc",
};

// Takes one %s, the path whose size holds less than a single sector.
const MessageTable kUnderOneSector = {
    "",
    "%s: holds less than one sector",
    "%s: contient moins d'un secteur",
    "%s: enthält weniger als einen Sektor",
    "%s: contiene meno di un settore",
    "%s: contiene menos de un sector",
    "%s: contine mai putin de un sector",
};

// Takes one int for %d. The French and Italian entries pad the label with spaces before the
// number.
const MessageTable kCurrentSectorLine = {
    "",
    "Current sector %d",
    "Le secteur courant   %d",
    "Gegenwärtiger Sektor %d",
    "Il settore corrente  %d",
    "El sector actual   %d",
    "Procent %d",
};

// Takes one int, the kilobytes recovered as text. The German entry has no space between the colon
// and the number.
const MessageTable kTextLine = {
    "",
    "txt recovered: %d KB",
    "txt récupérés: %d KB:",
    "txt gewannen zurück:%d KB ",
    "txt  recuperato: %d KB",
    "txt  recuperaron : %d KB",
    "txt s-a recuperat : %d KB",
};

// Takes one int for %d, the kilobytes of recovered word documents, shown as a progress line beside
// kTextLine.
const MessageTable kDocumentLine = {
    "",
    "word recovered: %d KB",
    "word récupérés : %d KB",
    "word gewannen zurück: %d KB",
    "word recuperato : %d KB",
    "word se recuperaron : %d KB",
    "word s-a recuperat: %d KB",
};

// The %2d specifiers pad each field with a space, not a zero. For example, 1, 5 and 9 print as "
// 1: 5: 9". kTimeLeftLine uses %02d instead and would print "1:05:09".
const MessageTable kTimeLine = {
    "",
    "Time elapsed: %2d:%2d:%2d",
    "Le temps s'est écoulé:  %2d:%2d:%2d",
    "Zeit lief ab: %2d:%2d:%2d",
    "Il tempo è trascorso:  %2d:%2d:%2d",
    "El tiempo transcurrió: %2d:%2d:%2d",
    "Timpul scurs: %2d:%2d:%2d",
};

// Takes two ints, the text kilobytes and then the .doc kilobytes, followed by a %s for the
// destination path. For example, 40, 12 and /mnt/out give "Process completed. 40 KB text and 12 kb
// .doc saved in the path /mnt/out".
const MessageTable kCompletedWithPath = {
    "",
    "Process completed. %d KB text and %d kb .doc saved in the path %s",
    "Le processus a accompli.  %d KBS de textes et %d KBS de doc sauvé dans le chemin %s",
    "Prozeß führte durch.  %d KBS Text und %d KBS doc gespeichert im Weg %s",
    "Il processo ha completato.  %d Kb di testo e %d Kb di doc conservato nel percorso %s",
    "Proceso terminado.  %d KB de texto y %d KB de doc ahorrado en la trayectoria %s",
    "Process terminat. %d KB text and %d kb .doc s-a recuperat in directorul %s",
};

// Differs from kCompletedWithPath only in having no trailing %s, so it takes just the two int
// totals, text first and then documents.
const MessageTable kCompleted = {
    "",
    "Process completed. %d KB text and %d kb .doc saved ",
    "Le processus a accompli.  %d KBS de textes et %d KBS sauvé",
    "Prozeß führte durch.  %d KBS Text und %d KBS gespeichert",
    "Il processo ha completato.  %d Kb di testo e %d Kb conservato",
    "Proceso terminado.  %d KB de texto y %d KB ahorrado",
    "Process terminat. %d KB text and %d kb .doc recuperat",
};

// Takes the same arguments, in the same order, as kCompletedWithPath (two ints, then the path), so
// the two can be formatted with one argument list.
const MessageTable kAbortedWithPath = {
    "",
    "Process aborted!. %d KB text and %d kb .doc saved in the path %s",
    "Le processus s'est interrompu.  %d KBS de textes et %d KBS de doc sauvé dans le chemin %s",
    "Prozeß unterbrochen.  %d KBS Text und %d KBS doc gespeichert im Weg %s",
    "Processo interrotto. %d Kb di testo e %d Kb di doc conservato nel percorso %s",
    "El proceso interrumpió.  %d KB de texto y %d KB de doc ahorrado en la trayectoria %s",
    "Process terminat. %d KB text and %d kb .doc s-a recuperat in directorul %s",
};

// Takes the same two ints as kCompleted, so the completed and aborted summaries without a path
// share one argument list.
const MessageTable kAborted = {
    "",
    "Process aborted!. %d KB text and %d kb saved",
    "Le processus s'est interrompu.  %d KBS de textes et %d KBS doc sauvé",
    "Prozeß unterbrochen.  %d KBS Text und %d KBS doc gespeichert",
    "Processo interrotto. %d Kb di testo e %d Kb conservato",
    "El proceso interrumpió.  %d KB de texto y %d KB ahorrado",
    "Process terminat. %d KB text and %d kb recuperat",
};

// Plain %f prints six decimals, so 12.5 shows as "12.500000%". The %% gives the literal percent
// sign and uses no argument.
const MessageTable kPercentLine = {
    "",
    "Percent:  %f%%",
    "Pour cent:  %f%%",
    "Prozent:  %f%%",
    "Per cento:  %f%%",
    "Por ciento:  %f%%",
    "Procent:  %f%%",
};

// Takes no arguments. The English text names the recovery limits, and the other entries name the
// scanning range.
const MessageTable kRangeError = {
    "",
    "Recovery limits out of range!",
    "Erreur dans la gamme de balayage!",
    "Störung in der Scan-Strecke!",
    "Errore nella gamma di esplorazione!",
    "¡Error en gama de la exploración!",
    "Limitele de scanare sunt eronate!",
};

// %ld expects a long argument, not an int, so callers must pass the capacity in megabytes as a
// long.
const MessageTable kCapacityLine = {
    "",
    "Capacity : %ld MB ",
    "Capacité : %ld MB ",
    "Kapazität : %ld MB ",
    "Capienza : %ld MB ",
    "Capacidad : %ld MB ",
    "Capacitate : %ld MB ",
};

// Takes one int for %d, the sector count. The same words appear without a specifier in
// kSectorCountLabel.
const MessageTable kSectorsLine = {
    "",
    "Sectors %d",
    "Secteurs %d",
    "Sektoren %d",
    "Settori %d",
    "Sectores %d",
    "Sectoare %d",
};

// Takes one int, the sector the range starts at. kFirstSectorLabel holds the same words without a
// number, for use as a field label.
const MessageTable kFirstSectorLine = {
    "",
    "Relative Sector %d",
    "Secteur relatif %d",
    "Relativer Sektor %d",
    "Settore relativo %d",
    "Sector relativo %d",
    "Sector relativ %d",
};

// Takes no arguments. The text sends the user to safe mode, which kSafeModeText describes as the
// choice for damaged partitions.
const MessageTable kDamagedPartition = {
    "",
    "Partition information damaged!!!.Restart and select safe mode!",
    "La partition est corrompu!!!Relancement et safemode choisi!",
    "Partition wird verdorben.!!!Wiederanlauf und auserwähltes safemode!",
    "Partition è corrotto.!!!Riavviamento e safemode prescelto.!",
    "Partition se corrompe.!!!Recomenzar y safemode selecto!",
    "Partition este corupta!!!Restartati si selectati safe mode!",
};

// A short tooltip-style text with no specifiers. The Spanish entry ends in the digit 1 rather than
// an exclamation mark.
const MessageTable kStartTip = {
    "",
    "Start Process!",
    "Commencez le processus!",
    "Beginnen Sie Prozeß!",
    "Inizi il processo!",
    "Comience el proceso1",
    "Incepe procesul!",
};

// Tooltip-style text with no specifiers. The English and Romanian entries are the same word.
const MessageTable kStopTip = {
    "",
    "Stop!",
    "Arrêt!",
    "Anschlag!",
    "Arresto!",
    "Parada!",
    "Stop!",
};

// Tooltip-style text with no arguments.
const MessageTable kLanguageTip = {
    "",
    "Set language!",
    "Placez la langue!",
    "Stellen Sie Sprache!",
    "Regoli la lingua!",
    "Fije la lengua!",
    "Setati limba!",
};

// Tooltip-style text with no arguments.
const MessageTable kHelpTip = {
    "",
    "Help!",
    "Aide!",
    "Hilfe!",
    "Aiuto!",
    "Ayuda!",
    "Ajutor!",
};

// Takes no arguments. The text tells the user that a setting takes effect only after the program
// is restarted. The Romanian entry names the language setting directly.
const MessageTable kRestartNeeded = {
    "",
    "You must restart program the measure to take effect!",
    "Vous devez remettre en marche le programme  d'entrer en vigueur!",
    "Sie müssen Programm wiederbeginnen das Maß, wirksam zuSEIN!",
    "Dovete ricominciare il programma la misura entrare in vigore!",
    "¡Usted debe recomenzar programa la medida de tomar efecto!",
    "Trebuie sa restartati programul pentru a se seta limba!",
};

// Takes no arguments. The text asks the user to reinstall because a file is missing.
const MessageTable kMissingFile = {
    "",
    "Missing file. Please reinstall!",
    "Ne peut pas trouver file.Svp réinstaller!",
    "Fehlende file.Bitte installieren wieder!",
    "Non può trovare file.Prego reinstallare!",
    "¡No puede encontrar file.¡Por favor para reinstalar!",
    "Fisier lipsa. Va rugam reinstalati!",
};

// Takes no arguments. The text asks the user to pick the destination folder.
const MessageTable kDestinationPrompt = {
    "",
    "Select destination folder.",
    "Choisissez la chemise de destination",
    "Wählen Sie Bestimmungsortheft.",
    "Selezioni il folder destinazione.",
    "Seleccione la carpeta de la destinación.",
    "Selectati dosarul destinatie.",
};

// Takes no arguments. It pairs with kNormalModeText as the description of the two scan modes.
const MessageTable kSafeModeText = {
    "",
    "Safe mode. Choose it if the partitions are damaged.",
    "Mode sûr. Choisissez-le si les partitions sont endommagées.",
    "Sicherer Modus. Wählen Sie ihn, wenn die Partitionen beschädigt sind.",
    "Modalità sicura. Sceglietela se le partizioni sono danneggiate.",
    "Modo seguro. Elíjalo si las particiones están dañadas.",
    "Mod sigur. Alegeți-l dacă partițiile sunt deteriorate.",
};

// Takes no arguments. It is the counterpart of kSafeModeText, for disks whose partitions are
// intact.
const MessageTable kNormalModeText = {
    "",
    "Normal mode. Choose it if your partitions are intact.",
    "Mode normal. Choisissez-le si vos partitions sont intactes.",
    "Normaler Modus. Wählen Sie ihn, wenn Ihre Partitionen intakt sind.",
    "Modalità normale. Sceglietela se le vostre partizioni sono integre.",
    "Modo normal. Elíjalo si sus particiones están intactas.",
    "Mod normal. Alegeți-l dacă partițiile sunt intacte.",
};

// The label form of kFirstSectorLine, with no specifier. Most entries end in a space so that a
// value placed after them stays apart.
const MessageTable kFirstSectorLabel = {
    "",
    "Relative Sector ",
    "Secteur relatif",
    "Relativer Sektor ",
    "Settore relativo ",
    "Sector relativo ",
    "Sector relativ ",
};

// The label form of kSectorsLine, with no specifier and with a trailing space in each entry.
const MessageTable kSectorCountLabel = {
    "",
    "Sectors ",
    "Secteurs ",
    "Sektoren ",
    "Settori ",
    "Sectores ",
    "Sectoare ",
};

// Takes no arguments. It differs from kDestinationPrompt by ending in an exclamation mark, so it
// reads as a complaint that no folder was picked.
const MessageTable kNoDestination = {
    "",
    "Please select a destination folder!",
    "Veuillez choisir un dossier de destination !",
    "Bitte wählen Sie einen Zielordner!",
    "Selezionare una cartella di destinazione!",
    "¡Seleccione una carpeta de destino!",
    "Vă rugăm să alegeți un dosar de destinație!",
};

// A yes/no question with no arguments, asking whether to stop the run.
const MessageTable kStopQuestion = {
    "",
    "Are you sure you want to quit?",
    "Êtes-vous sûr vous voulez-vous stopper?",
    "Sind Sie Sie möchten beendigen sicher?",
    "Siete sicuri voi desiderate rinunciare??",
    "¿Es usted seguro usted desea parar?",
    "Sunteti sigur ca vreti sa opriti?",
};

// Every language slot holds the same English text, so choosing another language leaves this title
// unchanged.
const MessageTable kFolderPickerTitle = {
    "",
    "Set directory",
    "Set directory",
    "Set directory",
    "Set directory",
    "Set directory",
    "Set directory",
};

// Takes one int for %d, the number of text runs written so far in a thorough pass.
const MessageTable kThoroughRunsLine = {
    "",
    "Text runs saved: %d",
    "Passages de texte enregistrés : %d",
    "Gespeicherte Textabschnitte: %d",
    "Brani di testo salvati: %d",
    "Fragmentos de texto guardados: %d",
    "Fragmente de text salvate: %d",
};

// Takes one %s, the folder that was searched for a map holding a checkpoint to continue from.
const MessageTable kNothingToResume = {
    "",
    "There is no pass to continue in %s: it holds no map with a checkpoint of one.",
    "Il n'y a aucune passe à poursuivre dans %s : il ne contient aucune carte avec un point de reprise.",
    "In %s gibt es keinen Durchlauf fortzusetzen: Dort liegt keine Karte mit einem Haltepunkt.",
    "In %s non c'è alcun passaggio da proseguire: non contiene una mappa con un punto di ripresa.",
    "No hay ninguna pasada que continuar en %s: no contiene un mapa con un punto de reanudación.",
    "Nu există nicio trecere de continuat în %s: nu conține o hartă cu un punct de reluare.",
};

// Takes %s for the folder and then %d for the byte size of the disk the map records. Because the
// size is printed with %d, the caller must pass an int.
const MessageTable kMapOfAnotherDisk = {
    "",
    "The map in %s belongs to another disk (one of %d bytes); the pass does not continue on this one.",
    "La carte dans %s appartient à un autre disque (de %d octets) ; la passe ne se poursuit pas sur celui-ci.",
    "Die Karte in %s gehört zu einem anderen Datenträger (mit %d Bytes); der Durchlauf wird auf diesem nicht "
    "fortgesetzt.",
    "La mappa in %s appartiene a un altro disco (di %d byte); il passaggio non prosegue su questo.",
    "El mapa de %s pertenece a otro disco (de %d bytes); la pasada no continúa en este.",
    "Harta din %s aparține altui disc (de %d octeți); trecerea nu continuă pe acesta.",
};

// Takes one %s, the folder. The text names the --resume option literally in every language, so a
// renamed option would need each entry changed.
const MessageTable kResumeThorough = {
    "",
    "A thorough pass into %s cannot be continued yet; start it again without --resume.",
    "Une passe approfondie dans %s ne peut pas encore être poursuivie ; relancez-la sans --resume.",
    "Ein gründlicher Durchlauf nach %s kann noch nicht fortgesetzt werden; starten Sie ihn ohne --resume neu.",
    "Un passaggio approfondito in %s non può ancora essere proseguito; riavviarlo senza --resume.",
    "Una pasada a fondo en %s todavía no puede continuarse; iníciela de nuevo sin --resume.",
    "O trecere amănunțită în %s nu poate fi încă continuată; porniți-o din nou fără --resume.",
};

// Takes one %s, the folder. The message is for the case where the saved files hold less than the
// map's checkpoint records, and it tells the user to start again without --resume.
const MessageTable kResumeMismatch = {
    "",
    "The files in %s hold less than the map's checkpoint says; the pass cannot continue. Start it again without "
    "--resume.",
    "Les fichiers dans %s contiennent moins que ce qu'indique le point de reprise de la carte ; la passe ne peut pas "
    "continuer. Relancez-la sans --resume.",
    "Die Dateien in %s enthalten weniger, als der Haltepunkt der Karte angibt; der Durchlauf kann nicht fortgesetzt "
    "werden. Starten Sie ihn ohne --resume neu.",
    "I file in %s contengono meno di quanto indica il punto di ripresa della mappa; il passaggio non può proseguire. "
    "Riavviarlo senza --resume.",
    "Los archivos de %s contienen menos de lo que indica el punto de reanudación del mapa; la pasada no puede "
    "continuar. Iníciela de nuevo sin --resume.",
    "Fișierele din %s conțin mai puțin decât indică punctul de reluare al hărții; trecerea nu poate continua. "
    "Porniți-o din nou fără --resume.",
};

// Takes three ints in a fixed order: partitions left out, the hard disk number, then the most that
// are listed. For example, 4, 1 and 128 give "4 more partitions ... of Hard Disk 1 are not listed:
// at most 128 are." Every translation keeps this argument order.
const MessageTable kGptPartitionsLeftOut = {
    "",
    "%d more partitions of the GUID partition table of Hard Disk %d are not listed: at most %d are.",
    "%d partitions de plus de la table de partitions GUID du disque dur %d ne sont pas listées : %d au plus le sont.",
    "%d weitere Partitionen der GUID-Partitionstabelle von Festplatte %d werden nicht aufgeführt: höchstens %d.",
    "Altre %d partizioni della tabella GUID del disco rigido %d non sono elencate: lo sono al massimo %d.",
    "Otras %d particiones de la tabla GUID del disco duro %d no se listan: se listan %d como máximo.",
    "Încă %d partiții din tabela GUID a discului %d nu sunt listate: se listează cel mult %d.",
};

// Takes %d for the number of documents, %s for a text shown in parentheses after it, then %d for
// the kilobytes of text, in that order in every language.
const MessageTable kThoroughDocumentsLine = {
    "",
    "Documents read as a reader sees them: %d (%s), %d KB of text, each in a file of its own.",
    "Documents lus comme un lecteur les voit : %d (%s), %d Ko de texte, chacun dans son propre fichier.",
    "Dokumente so gelesen, wie ein Leser sie sieht: %d (%s), %d KB Text, jedes in einer eigenen Datei.",
    "Documenti letti come li vede un lettore: %d (%s), %d KB di testo, ciascuno in un file a sé.",
    "Documentos leídos tal como los ve un lector: %d (%s), %d KB de texto, cada uno en su propio archivo.",
    "Documente citite așa cum le vede un cititor: %d (%s), %d KB de text, fiecare într-un fișier propriu.",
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

// Takes the same arguments in the same order as kThoroughCompleted (runs, kilobytes, folder), so
// both ends of a thorough pass can share one argument list.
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
const MessageTable kProgressLine = {
    "",
    "Read: %.2f%% of %d sectors",
    "Lu : %.2f %% de %d secteurs",
    "Gelesen: %.2f %% von %d Sektoren",
    "Letto: %.2f%% di %d settori",
    "Leído: %.2f %% de %d sectores",
    "Citit: %.2f%% din %d sectoare",
};

// Takes one int, the sectors read so far. It carries no percentage, unlike kProgressLine, which
// also needs a total.
const MessageTable kSectorsReadLine = {
    "",
    "Read: %d sectors",
    "Lu : %d secteurs",
    "Gelesen: %d Sektoren",
    "Letto: %d settori",
    "Leído: %d sectores",
    "Citit: %d sectoare",
};

// %.1f rounds to one decimal, so a rate of 3.14 prints as "3.1 MB/s". The argument must be a
// double, or a float that printf promotes to double.
const MessageTable kRateLine = {
    "",
    "Rate: %.1f MB/s",
    "Débit : %.1f Mo/s",
    "Geschwindigkeit: %.1f MB/s",
    "Velocità: %.1f MB/s",
    "Velocidad: %.1f MB/s",
    "Viteză: %.1f MB/s",
};

// The first field is a plain %d, so hours are not padded or capped. The minutes and seconds use
// %02d, so 1, 5 and 9 print as "1:05:09".
const MessageTable kTimeLeftLine = {
    "",
    "Time left: %d:%02d:%02d",
    "Temps restant : %d:%02d:%02d",
    "Restzeit: %d:%02d:%02d",
    "Tempo rimanente: %d:%02d:%02d",
    "Tiempo restante: %d:%02d:%02d",
    "Timp rămas: %d:%02d:%02d",
};

// Has no specifiers, so it can stand where kTimeLeftLine would go when no estimate is given. Extra
// arguments passed to printf are ignored.
const MessageTable kTimeLeftFailingLine = {
    "",
    "Time left: unknown, most recent reads failed",
    "Temps restant : inconnu, la plupart des lectures récentes ont échoué",
    "Restzeit: unbekannt, die meisten letzten Lesevorgänge sind fehlgeschlagen",
    "Tempo rimanente: sconosciuto, la maggior parte delle letture recenti non è riuscita",
    "Tiempo restante: desconocido, la mayoría de las lecturas recientes han fallado",
    "Timp rămas: necunoscut, majoritatea citirilor recente au eșuat",
};

const MessageTable kUnreadableLine = {
    "",
    "Unreadable so far: %d sectors (%d KB, %.2f%%)",
    "Illisibles jusqu'ici : %d secteurs (%d Ko, %.2f %%)",
    "Bisher unlesbar: %d Sektoren (%d KB, %.2f %%)",
    "Illeggibili finora: %d settori (%d KB, %.2f%%)",
    "Ilegibles hasta ahora: %d sectores (%d KB, %.2f %%)",
    "Ilizibile până acum: %d sectoare (%d KB, %.2f%%)",
};

// Takes the same three arguments in the same order as kUnreadableLine. The text states that the
// percentage is of the sectors read.
const MessageTable kUnreadableReport = {
    "",
    "Sectors that could not be read: %d (%d KB, %.2f%% of those read).",
    "Secteurs illisibles : %d (%d Ko, %.2f %% de ceux lus).",
    "Nicht lesbare Sektoren: %d (%d KB, %.2f %% der gelesenen).",
    "Settori che non si sono potuti leggere: %d (%d KB, %.2f%% di quelli letti).",
    "Sectores que no se pudieron leer: %d (%d KB, %.2f %% de los leídos).",
    "Sectoare care nu au putut fi citite: %d (%d KB, %.2f%% din cele citite).",
};

// Takes one int, the sector where the disk stopped answering. Every entry is built from three or
// four joined literals and names the resume option literally.
const MessageTable kDiskStoppedAnswering = {
    "",
    "The disk stopped answering at sector %d, and the pass ended there. Check its cable and power; to go on "
    "from there later, run the same pass into the same folder again and continue it (dravik-recover: --resume).",
    "Le disque a cessé de répondre au secteur %d et l'analyse s'est arrêtée là. Vérifiez son câble et son "
    "alimentation ; pour reprendre plus tard à cet endroit, relancez la même analyse dans le même dossier et "
    "continuez-la (dravik-recover : --resume).",
    "Der Datenträger antwortet ab Sektor %d nicht mehr; die Suche endete dort. Prüfen Sie Kabel und "
    "Stromversorgung. Um später dort weiterzumachen, starten Sie dieselbe Suche in denselben Ordner erneut und "
    "setzen Sie sie fort (dravik-recover: --resume).",
    "Il disco ha smesso di rispondere al settore %d e l'analisi si è fermata lì. Controllate il cavo e "
    "l'alimentazione; per riprendere più tardi da quel punto, avviate di nuovo la stessa analisi nella stessa "
    "cartella e continuatela (dravik-recover: --resume).",
    "El disco dejó de responder en el sector %d y el análisis terminó allí. Compruebe el cable y la "
    "alimentación; para seguir desde allí más tarde, ejecute de nuevo el mismo análisis en la misma carpeta y "
    "continúelo (dravik-recover: --resume).",
    "Discul nu mai răspunde de la sectorul %d, iar analiza s-a oprit acolo. Verificați cablul și alimentarea; "
    "pentru a continua mai târziu de acolo, porniți din nou aceeași analiză în același director și continuați-o "
    "(dravik-recover: --resume).",
};

// Takes one int, the sector where the pass ended after the disk's size changed during the read.
const MessageTable kDiskChangedSize = {
    "",
    "The disk's size changed during the pass (it may have been removed or replaced); the pass ended at sector %d.",
    "La taille du disque a changé pendant l'analyse (il a peut-être été retiré ou remplacé) ; l'analyse s'est "
    "arrêtée au secteur %d.",
    "Die Größe des Datenträgers hat sich während der Suche geändert (er wurde vielleicht entfernt oder "
    "ersetzt); die Suche endete bei Sektor %d.",
    "La dimensione del disco è cambiata durante l'analisi (forse è stato rimosso o sostituito); l'analisi si è "
    "fermata al settore %d.",
    "El tamaño del disco cambió durante el análisis (quizá se retiró o se sustituyó); el análisis terminó en el "
    "sector %d.",
    "Dimensiunea discului s-a schimbat în timpul analizei (poate a fost scos sau înlocuit); analiza s-a oprit la "
    "sectorul %d.",
};

// Takes %s for the output file name, then %d for the number of numbered continuation files. For
// example, out.img and 3 give "...so out.img went on in 3 numbered files (-2, -3 ...) beside it".
const MessageTable kOutputWentOn = {
    "",
    "The destination holds no file of 4 GiB or more, so %s went on in %d numbered files (-2, -3 ...) beside it.",
    "La destination n'accepte pas de fichier de 4 Gio ou plus : %s a continué dans %d fichiers numérotés (-2, "
    "-3 ...) à côté.",
    "Das Ziel nimmt keine Dateien ab 4 GiB auf; %s wurde daher in %d nummerierten Dateien (-2, -3 ...) daneben "
    "fortgesetzt.",
    "La destinazione non accetta file di 4 GiB o più, perciò %s è proseguito in %d file numerati (-2, -3 ...) "
    "accanto.",
    "El destino no admite archivos de 4 GiB o más, así que %s continuó en %d archivos numerados (-2, -3 ...) "
    "a su lado.",
    "Destinația nu acceptă fișiere de 4 GiB sau mai mari, așa că %s a continuat în %d fișiere numerotate (-2, "
    "-3 ...) alături.",
};

// Takes one %s, the path owned by another user. The text states that nothing is written into it.
const MessageTable kNameOfAnotherUser = {
    "",
    "%s belongs to another user. Nothing is written into it; choose another folder or remove it.",
    "%s appartient à un autre utilisateur. Rien n'y est écrit ; choisissez un autre dossier ou supprimez-le.",
    "%s gehört einem anderen Benutzer. Es wird nichts hineingeschrieben; wählen Sie einen anderen Ordner oder "
    "entfernen Sie es.",
    "%s appartiene a un altro utente. Non vi viene scritto nulla; scegliete un'altra cartella o rimuovetelo.",
    "%s pertenece a otro usuario. No se escribe nada en él; elija otra carpeta o elimínelo.",
    "%s aparține altui utilizator. Nu se scrie nimic în el; alegeți alt director sau ștergeți-l.",
};

// Takes one %s, the path other users can write to. The text uses the same closing advice as the
// other checks on names.
const MessageTable kNameWritableByOthers = {
    "",
    "Other users can write to %s. Nothing is written into it; choose another folder or remove it.",
    "D'autres utilisateurs peuvent écrire dans %s. Rien n'y est écrit ; choisissez un autre dossier ou "
    "supprimez-le.",
    "Andere Benutzer können in %s schreiben. Es wird nichts hineingeschrieben; wählen Sie einen anderen Ordner "
    "oder entfernen Sie es.",
    "Altri utenti possono scrivere in %s. Non vi viene scritto nulla; scegliete un'altra cartella o "
    "rimuovetelo.",
    "Otros usuarios pueden escribir en %s. No se escribe nada en él; elija otra carpeta o elimínelo.",
    "Alți utilizatori pot scrie în %s. Nu se scrie nimic în el; alegeți alt director sau ștergeți-l.",
};

// Takes one %s, the path that is a link or not a plain file or folder. Together with the two
// tables above, it covers one reason each for refusing a path.
const MessageTable kNameNotPlain = {
    "",
    "%s is a link or not a plain file or folder. Nothing is written into it; choose another folder or remove it.",
    "%s est un lien, ou n'est ni un fichier ni un dossier ordinaire. Rien n'y est écrit ; choisissez un autre "
    "dossier ou supprimez-le.",
    "%s ist eine Verknüpfung oder keine gewöhnliche Datei und kein gewöhnlicher Ordner. Es wird nichts "
    "hineingeschrieben; wählen Sie einen anderen Ordner oder entfernen Sie es.",
    "%s è un collegamento, o non è un normale file o cartella. Non vi viene scritto nulla; scegliete un'altra "
    "cartella o rimuovetelo.",
    "%s es un enlace, o no es un archivo ni una carpeta normal. No se escribe nada en él; elija otra carpeta o "
    "elimínelo.",
    "%s este o legătură sau nu este un fișier ori un director obișnuit. Nu se scrie nimic în el; alegeți alt "
    "director sau ștergeți-l.",
};

// Takes two %s arguments: the destination folder, then the reason text shown after the colon.
const MessageTable kDestinationUnusable = {
    "",
    "The destination folder %s cannot be used: %s.",
    "Le dossier de destination %s ne peut pas être utilisé : %s.",
    "Der Zielordner %s kann nicht verwendet werden: %s.",
    "La cartella di destinazione %s non può essere usata: %s.",
    "La carpeta de destino %s no se puede usar: %s.",
    "Directorul de destinație %s nu poate fi folosit: %s.",
};

// Takes two %s arguments: the file that could not be written, then the reason. The text tells the
// user that the data saved so far stays.
const MessageTable kThoroughWriteError = {
    "",
    "Cannot write %s: %s. The pass has stopped; what was saved so far stays.",
    "Impossible d'écrire %s : %s. L'analyse s'est arrêtée ; ce qui a été enregistré reste.",
    "%s kann nicht geschrieben werden: %s. Die Suche wurde beendet; das bisher Gespeicherte bleibt erhalten.",
    "Impossibile scrivere %s: %s. L'analisi si è fermata; quanto salvato finora resta.",
    "No se puede escribir %s: %s. El análisis se ha detenido; lo guardado hasta ahora se conserva.",
    "Nu se poate scrie %s: %s. Analiza s-a oprit; ce s-a salvat până acum rămâne.",
};

// Takes one %s, the existing file that is not a thorough pass's index. The text states that the
// file is left unchanged.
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

// Takes no arguments. It is the third mode description next to kSafeModeText and kNormalModeText.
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
