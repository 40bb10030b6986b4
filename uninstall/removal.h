#pragma once
// The work of the removal program U: undo exactly what an installation
// made. The installed files are the names of the installed-file list found
// in the installation folder; entries are removed only when they are still
// the ones the installer wrote; whatever else is found is left and named.

#include <string>
#include <vector>

namespace orlamo {

struct RemovalPlan {
  std::string installFolder;           // ends with '/'
  std::vector<std::string> files;      // installed files found there
  std::vector<std::string> entries;    // desktop entries as the installer wrote them
  std::string settingsPath;            // empty when the file names another folder
  std::vector<std::string> keptOthers; // found, not made by the installation
};

struct PlanResult {
  bool ok = false;
  RemovalPlan plan;
  std::string error;  // when !ok: why there is nothing to remove
};

// Reads the installation folder from the settings file at `settingsPath`
// and looks at what is there, removing nothing.
PlanResult PlanRemoval(const std::string &settingsPath);

struct RemovalReport {
  std::vector<std::string> removed;
  std::vector<std::string> left;  // with the reason, one text each
};

// Removes what the plan names, then the menu folder and the installation
// folder when they are empty. Links are removed as links: nothing they
// point at is touched.
RemovalReport CarryOut(const RemovalPlan &plan);

// The one question asked before anything is removed.
std::string ConfirmationText(const RemovalPlan &plan);

// What was removed and what was left, for the person who asked.
std::string ReportText(const RemovalReport &report);

}  // namespace orlamo
