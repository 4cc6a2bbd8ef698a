// The scripts that the host runs in the page at every page load, in the top frame, before the page's own script:
// the one that builds the frozen global host object window.hostApi, then dialogInitScript and linkInitScript.
#pragma once
#include <string>
#include <vector>

namespace pelverin {

/** The four parts of hostApi: the core bridge, then the dialog, file and opener services. */
std::vector<std::string> pageApiScripts();

/** The parts joined into the one script that defines window.hostApi. */
std::string hostApiScript(const std::vector<std::string>& parts);

/** Puts native boxes in place of window.alert (does not wait) and window.confirm (a promise of the answer). */
std::string dialogInitScript();

/** Hands Ctrl/Shift-clicks and target="_blank" clicks on http(s), mailto and tel links to the system. */
std::string linkInitScript();

}  // namespace pelverin
