// One program per data folder: two programs writing one stored record would each write their own copy of it, and
// the last writer would silently undo the other's changes.
#pragma once
#include <functional>
#include <string>

namespace pelverin::gtk {

/**
 * Makes this process the one program on the data folder, or ends it. On the session bus the program holds a name
 * made of the identifier and the data folder's path; a second start on the same folder hands over to the first,
 * whose window is presented, and ends with status 0. A lock file in the data folder is held as well, so that a
 * program without a session bus (or on another one) is found too: a second start that cannot hand over says on
 * standard error and in a box that the program is already open, and ends with status 1.
 * A program that is closing is waited for (a while) and then replaced. present runs on the main thread when a
 * later start hands over.
 */
void claimDataFolder(const std::string& dataFolder, const std::string& identifier, const std::string& productName,
                     std::function<void()> present);

/** The window is closing: a later start waits for this program to end rather than handing over to it. */
void stopAcceptingHandOver();

}  // namespace pelverin::gtk
