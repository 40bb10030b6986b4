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

}  // namespace orlamo::texts
