/*
 * Holds one title table per tree row plus the window and exit captions. Each table has an empty
 * entry 0 followed by one text for each of languages 1 to 6, and each is returned as a view
 * through PickText. Row 0 is the tree root, and the topic table refers to rows by index. FindTopic
 * compares these texts exactly, spelling and trailing blanks included, so editing a text or
 * reordering rows changes which tree item opens which topic.
 */
#include "help/topic_titles.h"

#include <array>

#include "common/message_table.h"

namespace orlamo::help {
namespace {

// Trailing blanks inside the quotes belong to the titles: Italian rows 9
// and 14 differ only by them.
const std::array<MessageTable, kTitleRowCount> kTitles = {{
    {"", "Tekvora OrlamoRecovery", "Tekvora OrlamoRecovery", "Tekvora OrlamoRecovery", "Tekvora OrlamoRecovery",
     "Tekvora OrlamoRecovery", "Tekvora OrlamoRecovery"},
    {"", "Overview", "Vue d'ensemble", "Überblick", "Descrizione", "Descripción", "Generalitati"},
    {"", "Operation", "Opération", "Betrieb", "Funzionamento", "Operación", "Operatiuni"},
    {"", "How to", "Comment à", "Wie zu", "Come a", "Cómo a", "Cum sa"},
    {"", "Order", "Ordre.", "Contact", "Contact", "Contact", "Comanda"},
    {"", "About this technology", "Au sujet de cette technologie ", "Über diese Technologie",
     "Circa questa tecnologia", "Sobre esta tecnología", "Despre aceasta tehnologie"},
    {"", "General description", "Description générale", "Allgemeine Beschreibung", "Descrizione generale",
     "Descripción general", "Prezentare generala"},
    {"", "System requirments", "Requirments de système", "Systemrequirments", "Requirments del sistema",
     "Requirments del sistema", "Cerinte pentru sistem"},
    {"", "HDD Selection", "Choix de HDD.", "HDD-Vorwähler", "Selezione di HDD", "Selección de HDD",
     "Selectarea discului"},
    {"", "Process in progress", "En marche de processus ", "Prozeßin Bewegung", "Inizio esplorazione  ",
     "En marcha de proceso", "Procesul de recuperare in curs"},
    {"", "Check current status", "Vérifiez l'état actuel", "Überprüfen Sie gegenwärtigen Status",
     "Controlli lo stato attuale", "Compruebe el estado actual", "Inspecteaza status curent"},
    {"", "What Safe Mode stand for", "Pour quel est Safe Mode", "Was sicherer Modus ist?",
     "Che basamento sicuro di modo per", "Para qué soporte seguro del modo", "Ce este Safe Mode si Normal Mode"},
    {"", "Choose Safe Mode or Normal Mode", "Choisissez le Safe Mode ou Normal Mode",
     "Wählen Sie sicheren Modus oder normalen Modus", "Scelga il modo sicuro o modo normale",
     "Elija el modo seguro o el modo normal", "Alege Safe Mode sau Normal Mode"},
    {"", "Select Disk", "Balayage et réparation", "Wählen Sie Disk", "Selezioni Il Disc", "Seleccione El Disco",
     "Selecteaza diskul"},
    {"", "Scan and Recover", "Configuration", "Scan und Reparatur", "Inizio esplorazione",
     "Exploración y reparación", "Scaneaza si repara"},
    {"", "Stop Process in progress", "Arrêtez en marche de processus", "Stoppen Sie Prozeßin Bewegung",
     "Arresti l'esplorazione", "Pare en marcha de proceso", "Opreste procesul in curs"},
    {"", "Set the scan range", "Placez la gamme de balayage.", "Stellen Sie die Scan-Strecke ein",
     "Prescelto gamma di esplorazione", "Sistema gama de la exploración", "Stabileste limitele de scanare"},
    {"", "Help", "Aide", "Hilfe", "Ajuto", "Ayuda", "Ajutor"},
    {"", "Set language", "Placez la langue.", "Stellen Sie Sprache ein.", "Regoli la lingua", "Fije la lengua.",
     "Seteaza limba"},
    {"", "Tekvora", "Technical suport", "Tekvora", "Tekvora", "Tekvora", "Tekvora"},
    {"", "Licence agreement", "Licence agreement", "Licence agreement", "Licence agreement", "Licence agreement",
     "Licenta"},
}};

// Captions have their own tables, apart from the title rows, with the same empty entry 0.
const MessageTable kWindowCaptions = {"", "Help", "Aide", "Hilfe", "Aiuto", "Ayuda", "Ajutor"};
const MessageTable kExitCaptions = {"", "Exit", "Sortie", "Exit", "Fine", "Salir", "Iesire"};

}  // namespace

// A row outside 0 to kTitleRowCount - 1 returns an empty view before any indexing. For example,
// TopicTitle(9, 4) is "Inizio esplorazione  " with two trailing blanks, while row 14 in Italian
// has none. The tests expect a language outside 1 to 6 to give the English text.
std::string_view TopicTitle(int row, int language) {
  if (row < 0 || row >= kTitleRowCount) return {};
  // The cast is safe to make here because the check above leaves row non-negative.
  return PickText(kTitles[static_cast<std::size_t>(row)], language);
}

// The help window's title in the given language.
std::string_view WindowCaption(int language) { return PickText(kWindowCaptions, language); }

// The text of the exit control in the given language.
std::string_view ExitCaption(int language) { return PickText(kExitCaptions, language); }

}  // namespace orlamo::help
